/*
 * Loads a picture file whole into memory through a thin wrapper around a C standard FILE handle.
 * It decodes the bytes with QImageReader, which judges the format by content rather than by file
 * name. Both the raw block and the decoded image are kept until Free or the next Load. Load frees
 * first and stores only after a full read and decode, so any failure leaves the object empty, and
 * GetWidth and GetHeight give 0 while Render draws nothing.
 */
#include "ui/Picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

CStdFile::~CStdFile()
{
    Close();
}

bool CStdFile::Open(const char* name, int mode)
{
    Close();
    if (!name || (mode != 0 && mode != 1))
        return false;
    m_pFile = std::fopen(name, mode == 0 ? "wb" : "rb");
    return m_pFile != nullptr;
}

bool CStdFile::Read(void* buffer, size_t length)
{
    return m_pFile && std::fread(buffer, 1, length, m_pFile) == length;
}

bool CStdFile::Write(const void* buffer, size_t length)
{
    return m_pFile && std::fwrite(buffer, 1, length, m_pFile) == length;
}

long CStdFile::Length()
{
    if (!m_pFile)
        return 0;
    const long here = std::ftell(m_pFile);
    // Length seeks to the end to read the size and then back, so a read in progress resumes where
    // it was.
    std::fseek(m_pFile, 0, SEEK_END);
    const long size = std::ftell(m_pFile);
    std::fseek(m_pFile, here, SEEK_SET);
    return size;
}

void CStdFile::Close()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
}

CPicture::~CPicture()
{
    Free();
}

const QImage* CPicture::Load(const char* path)
{
    Free();
    CStdFile file;
    if (!file.Open(path, 1))
        return nullptr;
    const long size = file.Length();
    // An empty file, or a failed size query where ftell gives -1, ends here with no picture.
    if (size <= 0)
        return nullptr;
    auto block = std::make_unique<QByteArray>(size, Qt::Uninitialized);
    if (!file.Read(block->data(), size_t(size)))
        return nullptr;
    file.Close();

    QBuffer stream(block.get());
    stream.open(QIODevice::ReadOnly);
    QImageReader reader(&stream);
    reader.setDecideFormatFromContent(true);
    auto picture = std::make_unique<QImage>();
    if (!reader.read(picture.get()))
        return nullptr;
    m_hMem = std::move(block);
    m_pPicture = std::move(picture);
    return m_pPicture.get();
}

const QImage* CPicture::LoadAndDraw(const char* path, QPainter* dc)
{
    const QImage* handle = Load(path);
    if (handle)
        Render(dc, 0, 0);
    return handle;
}

bool CPicture::Render(QPainter* dc, int x, int y, int width, int height)
{
    if (!m_pPicture || !dc || !dc->isActive())
        return false;
    if (width == -1)
        width = GetWidth();
    if (height == -1)
        height = GetHeight();
    // The image is scaled to fill the rectangle; with both sizes left at -1, a 120 by 80 picture
    // is drawn at 120 by 80 from (x, y).
    dc->drawImage(QRect(x, y, width, height), *m_pPicture);
    return true;
}

int CPicture::GetWidth() const
{
    return m_pPicture ? m_pPicture->width() : 0;
}

int CPicture::GetHeight() const
{
    return m_pPicture ? m_pPicture->height() : 0;
}

const QImage* CPicture::GetHandle() const
{
    return m_pPicture.get();
}

QPainter* CPicture::GetCurDC() const
{
    return nullptr;
}

void CPicture::Free()
{
    m_pPicture.reset();
    m_hMem.reset();
}
