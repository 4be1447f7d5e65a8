#pragma once
// The examination text read back for display: top-level headings, indented sub-headings,
// bullet findings and loose lines, each finding remembering the source line(s) it came from
// so that removing one finding removes exactly those lines and never a look-alike.
//
// Pure functions over texts; none of them fails.

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace orvanta {

class ExaminationOutline
{
public:
    struct Item
    {
        QString text; // the finding without its bullet
        QList<int> lines; // source line indexes (0-based); a loose line may own continuations
        bool operator==(const Item &) const = default;
    };
    struct SubBlock
    {
        QString heading; // every ":" removed
        QList<Item> items;
        bool operator==(const SubBlock &) const = default;
    };
    struct Block
    {
        QString heading;
        QList<Item> items;
        QList<SubBlock> subBlocks;
        bool operator==(const Block &) const = default;
    };
    struct Parsed
    {
        QList<Block> blocks;
        QList<Item> loose;
        bool isEmpty() const { return blocks.isEmpty() && loose.isEmpty(); }
    };

    static Parsed parse(const QString &text);

    // The examination editor tab a heading opens ("general", "respiratory", ...); exact match.
    static std::optional<QString> tabIdForHeading(const QString &heading);

    // The text without the given source lines, then cleaned (see clean).
    static QString removeLines(const QString &text, const QList<int> &lines);
    // Headings with nothing under them removed, runs of blank lines collapsed to one, trimmed.
    static QString clean(const QString &text);

    // Line kinds, on the trimmed text. The zero-width space is not whitespace here: the custom
    // items block is wrapped in it and must read as unindented text.
    static bool isWhitespace(QChar c);
    static QString trimmed(const QString &line);
    static bool isIndented(const QString &line);
    static bool isHeading(const QString &line);
    static bool isBullet(const QString &line);
    static QString itemText(const QString &line); // trimmed, leading "•" and blanks removed
    static int indentation(const QString &line);
};

} // namespace orvanta
