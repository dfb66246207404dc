#pragma once
// A picture file loaded whole into memory and decoded, drawn at its natural size or into
// any rectangle.

#include <QByteArray>
#include <QImage>
#include <cstdio>
#include <memory>

class QPainter;

// One buffered standard-library file.
class CStdFile
{
public:
    CStdFile() = default;
    // Closes a file left open, so no handle outlives its object.
    ~CStdFile();

    CStdFile(const CStdFile&) = delete;
    CStdFile& operator=(const CStdFile&) = delete;

    // Mode 0 opens for writing ("wb"), 1 for reading ("rb"); any other mode opens nothing.
    bool Open(const char* name, int mode);
    bool Read(void* buffer, size_t length);
    bool Write(const void* buffer, size_t length);
    long Length();
    void Close();

private:
    std::FILE* m_pFile = nullptr;
};

class CPicture
{
public:
    CPicture() = default;
    virtual ~CPicture();

    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    // The picture's handle, null on failure.
    const QImage* Load(const char* path);
    const QImage* LoadAndDraw(const char* path, QPainter* dc);
    // A width or height of -1 is the picture's natural size.
    bool Render(QPainter* dc, int x, int y, int width = -1, int height = -1);
    int GetWidth() const;
    int GetHeight() const;
    const QImage* GetHandle() const;
    // A picture is never selected into a painter here, so there is no current one.
    QPainter* GetCurDC() const;
    void Free();

private:
    std::unique_ptr<QImage> m_pPicture;
    std::unique_ptr<QByteArray> m_hMem;
};
