// An option page's settings declared once. Each setting names its control (id, kind,
// caption), the member that holds its value, the answer that shows it and the command
// that sends it; the page's controls, captions, data exchange, reset, parser and Save
// lines all come from that one table. The parser's key order and the Save block's line
// order are the page's own, so they are lists of references into the table, resolved
// (and every command literal checked against its value) when the page is compiled:
//
//     using P = CPageX;
//     constexpr kit::Setting<P> kSettings[] = {
//         { { .id = P::kChkDas, .kind = kit::Kind::Check, .key = "DAS" }, &P::m_bDas,
//           kit::flag("$DAS "), "%%DAS%d\r" },
//         { { .id = P::kLabelSp, .kind = kit::Kind::Label, .key = "SP", .buddy = P::kEditSp } },
//         { { .id = P::kEditSp, .kind = kit::Kind::Edit }, &P::m_strSp, kit::text("$SPN", 5), "%%SP%s\r" },
//     };
//     constexpr auto kParse = kit::keyRules(kSettings, { P::kChkDas, P::kEditSp });
//     constexpr auto kSave = kit::lines(kSettings, { P::kChkDas, { P::kChkDas, "%%AWT%d\r" }, &P::BalanceLine });
//
//     kit::createControls(*this, body, kSettings);          // constructor
//     kit::loadCaptions(*this, m_ini, kSettings, "PageX");  // OnInitDialog
//     kit::exchange(dx, *this, kSettings);                  // DoDataExchange
//     kit::reset(*this, kSettings);                         // every control an answer fills
//     kit::applyKeyRules(*this, line, kParse, kit::Match::First);   // ParseLine
//     kit::writeLines(*this, block, kSave);                 // WriteSettings, inside its block
#pragma once

#include "pages/kit/Controls.h"
#include "pages/kit/KeyRules.h"
#include "pages/kit/PageSender.h"
#include "pages/kit/Readers.h"
#include "pages/kit/Wire.h"
#include "platform/Dialog.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace kit
{

// How a setting is shown from its answer line (the KeyRule actions).
struct Answer {
    const char* key = nullptr;
    Act act = Act::Text;
    int at = 0;
    wire::Coding coding = wire::Coding::Plain;
    int delta = 0;
};
// key "0" clears the box, key "1" ticks it.
constexpr Answer flag(const char* key)
{
    return { key, Act::Flag };
}
// The same, with "1" tested first.
constexpr Answer flagOnFirst(const char* key)
{
    return { key, Act::FlagOnFirst };
}
// The box is ticked when byte at is "1", cleared otherwise.
constexpr Answer byteAt(const char* key, int at)
{
    return { key, Act::CheckByte, at };
}
// The control's text is the line from byte at, decoded by coding.
constexpr Answer text(const char* key, int at, wire::Coding coding = wire::Coding::Plain)
{
    return { key, Act::Text, at, coding };
}
// The combo's selection is the number at byte at, plus delta.
constexpr Answer select(const char* key, int at, int delta = 0)
{
    return { key, Act::Select, at, wire::Coding::Plain, delta };
}

// What of the member a command line carries.
enum class Send : unsigned char {
    Value, // an int as it is; a text coded by the command's coding, CR, LF and NUL removed
    LeadingInt, // the leading decimal number of a text (blanks, sign, digits; none: 0)
    Raw, // a text as it is, line breaks included
};

struct Command {
    const char* literal = nullptr;
    Send send = Send::Value;
    wire::Coding coding = wire::Coding::Plain;

    constexpr Command() = default;
    constexpr Command(const char* text, Send how = Send::Value, wire::Coding code = wire::Coding::Plain)
        : literal(text)
        , send(how)
        , coding(code)
    {
    }
};
constexpr Command number(const char* literal)
{
    return { literal, Send::LeadingInt };
}
constexpr Command coded(const char* literal, wire::Coding coding)
{
    return { literal, Send::Value, coding };
}
constexpr Command raw(const char* literal)
{
    return { literal, Send::Raw };
}

// The member a setting's control is exchanged with: an int (check box 0 or 1, combo
// index, -1 for none, radio group index) or a text.
template<class Page> using Member = std::variant<std::monostate, int Page::*, QString Page::*>;

template<class Page> struct Setting {
    Control control;
    Member<Page> value {};
    Answer answer {};
    Command command {};
};

// One entry of a parser's order: a setting's own answer, named by its control id, or a
// rule of the page's own.
struct Key {
    constexpr Key(int settingId)
        : setting(settingId)
    {
    }
    constexpr Key(const KeyRule& own)
        : rule(own)
    {
    }
    int setting = 0;
    KeyRule rule { nullptr, Act::Call, 0 };
};

// One line of a Save block: a setting's command (or another command for the same
// member), or a line the page makes itself.
template<class Page> struct Line {
    using Maker = QByteArray (Page::*)() const;
    constexpr Line(int settingId)
        : setting(settingId)
    {
    }
    constexpr Line(int settingId, Command other)
        : setting(settingId)
        , command(other)
    {
    }
    constexpr Line(Maker maker)
        : make(maker)
        , byPage(true)
    {
    }
    int setting = 0;
    Command command {};
    Maker make = nullptr;
    // Kept apart from make: comparing a member function pointer with null is no
    // constant expression in every compiler mode (sanitizer builds).
    bool byPage = false;
};

// A Save line resolved against its setting.
template<class Page> struct WireLine {
    Member<Page> value {};
    Command command {};
    typename Line<Page>::Maker make = nullptr;
};

namespace detail
{

// constexpr, not consteval: clang 14 does not see a consteval call inside another
// consteval template as an immediate context. It runs only from the consteval callers.
template<class Page, std::size_t N> constexpr const Setting<Page>& find(const Setting<Page> (&settings)[N], int id)
{
    for (const Setting<Page>& s : settings) {
        if (s.control.id == id)
            return s;
    }
    throw "no setting has this control id";
}

} // namespace detail

// The parser's table in the page's order; a setting without an answer does not build.
template<class Page, std::size_t N, std::size_t M>
consteval std::array<KeyRule, M> keyRules(const Setting<Page> (&settings)[N], const Key (&order)[M])
{
    std::array<KeyRule, M> rules {};
    for (std::size_t i = 0; i < M; ++i) {
        if (!order[i].setting) {
            rules[i] = order[i].rule;
            continue;
        }
        const Setting<Page>& s = detail::find(settings, order[i].setting);
        if (!s.answer.key)
            throw "this setting has no answer";
        rules[i] = { s.answer.key, s.answer.act, s.control.id, s.answer.at, s.answer.coding, s.answer.delta };
    }
    return rules;
}

// The Save block's lines in the page's order; a literal that does not take its member's
// value does not build. The page is named at the call (kit::lines<P>): clang 14 does not
// deduce the list's length when its element type waits on the first argument.
template<class Page, std::size_t M, std::size_t N>
consteval std::array<WireLine<Page>, M> lines(const Setting<Page> (&settings)[N], const Line<Page> (&order)[M])
{
    std::array<WireLine<Page>, M> out {};
    for (std::size_t i = 0; i < M; ++i) {
        if (order[i].byPage) {
            out[i].make = order[i].make;
            continue;
        }
        const Setting<Page>& s = detail::find(settings, order[i].setting);
        const Command command = order[i].command.literal ? order[i].command : s.command;
        if (!command.literal)
            throw "this setting has no command";
        if (std::holds_alternative<std::monostate>(s.value))
            throw "this setting has no member";
        const bool text = std::holds_alternative<QString Page::*>(s.value);
        if (!text && command.send != Send::Value)
            throw "only a text can be sent as a number or raw";
        const wire::detail::Kind kind
            = text && command.send != Send::LeadingInt ? wire::detail::Kind::Text : wire::detail::Kind::Int;
        if (!wire::detail::matches(command.literal, &kind, 1))
            throw "the command literal does not take its setting's value";
        out[i] = { s.value, command, nullptr };
    }
    return out;
}

// The controls of the settings table (see createControls in Controls.h).
template<class Page> std::vector<Control> controlsOf(std::span<const Setting<Page>> settings)
{
    std::vector<Control> controls;
    controls.reserve(settings.size());
    for (const Setting<Page>& s : settings)
        controls.push_back(s.control);
    return controls;
}

template<class Page, std::size_t N>
void createControls(CDialog& page, QWidget* parent, const Setting<Page> (&settings)[N])
{
    createControls(page, parent, controlsOf<Page>(settings));
}

template<class Page, std::size_t N>
QGridLayout* formLayout(CDialog& page, const Setting<Page> (&settings)[N], int parent = 0)
{
    return formLayout(page, controlsOf<Page>(settings), parent);
}

template<class Page, std::size_t N>
void loadCaptions(CDialog& page, CIniFile& ini, const Setting<Page> (&settings)[N], const char* defaultSection)
{
    loadCaptions(page, ini, controlsOf<Page>(settings), defaultSection);
}

// Dialog data exchange of every setting that has a member, in table order. Radio
// buttons of one member are one group: the member is the index of the ticked one.
template<class Page, std::size_t N> void exchange(DataExchange& dx, Page& page, const Setting<Page> (&settings)[N])
{
    for (std::size_t i = 0; i < N; ++i) {
        const Setting<Page>& s = settings[i];
        const int id = s.control.id;
        if (auto* number = std::get_if<int Page::*>(&s.value)) {
            int& value = page.*(*number);
            switch (s.control.kind) {
            case Kind::Check:
                dx.check(id, value);
                break;
            case Kind::Combo:
            case Kind::EditCombo:
                dx.comboIndex(id, value);
                break;
            case Kind::Radio: {
                // The group is exchanged at its first button.
                bool first = true;
                for (std::size_t k = 0; k < i; ++k)
                    first = first && !(settings[k].control.kind == Kind::Radio && settings[k].value == s.value);
                if (!first)
                    break;
                std::vector<int> ids;
                for (const Setting<Page>& r : settings) {
                    if (r.control.kind == Kind::Radio && r.value == s.value)
                        ids.push_back(r.control.id);
                }
                dx.radio(ids, value);
                break;
            }
            default: {
                QString shown = QString::number(value);
                dx.text(id, shown);
                if (dx.saving())
                    value = leadingInt(shown);
                break;
            }
            }
        } else if (auto* text = std::get_if<QString Page::*>(&s.value)) {
            if (s.control.kind == Kind::MultiLineEdit)
                dx.multiLineText(id, page.*(*text));
            else
                dx.text(id, page.*(*text));
        }
    }
}

// Blanks every control that an answer fills (a full read or a reload sends them again).
template<class Page, std::size_t N> void reset(CDialog& page, const Setting<Page> (&settings)[N])
{
    for (const Setting<Page>& s : settings) {
        if (s.answer.key)
            clear(page, s.control.id);
    }
}

// One Save line as it goes out, from the members as they are now.
template<class Page> QByteArray formatLine(const Page& page, const WireLine<Page>& line)
{
    if (line.make)
        return (page.*line.make)();
    const std::string_view literal(line.command.literal);
    if (auto* number = std::get_if<int Page::*>(&line.value)) {
        const wire::detail::Arg args[] = { wire::detail::Arg(page.*(*number)) };
        return wire::detail::formatArgs(literal, args);
    }
    const QString& text = page.*(std::get<QString Page::*>(line.value));
    switch (line.command.send) {
    case Send::LeadingInt: {
        const wire::detail::Arg args[] = { wire::detail::Arg(leadingInt(text)) };
        return wire::detail::formatArgs(literal, args);
    }
    case Send::Raw: {
        const wire::Raw bytes { wire::encode(text, wire::Coding::Plain) };
        const wire::detail::Arg args[] = { wire::detail::Arg(bytes) };
        return wire::detail::formatArgs(literal, args);
    }
    case Send::Value:
        break;
    }
    const QByteArray coded = wire::encode(text, line.command.coding);
    const wire::detail::Arg args[] = { wire::detail::Arg(coded) };
    return wire::detail::formatArgs(literal, args);
}

// Every line of the order through the block (to the device or the script).
template<class Page, std::size_t M>
void writeLines(const Page& page, SettingBlock& block, const std::array<WireLine<Page>, M>& order, int rounds = 0)
{
    for (const WireLine<Page>& line : order)
        block.Line(formatLine(page, line), rounds);
}

} // namespace kit
