#pragma once
// Reader of the dotenv text format of the configuration file shipped with the program.
//
// One KEY=value per line; "#" starts a comment unless a quotation mark follows it; "export "
// before a key is dropped; single- and double-quoted values; $NAME and ${NAME} in unquoted
// and double-quoted values expand to a key defined on an earlier line (empty when none), and
// "\$" keeps a reference as written. The first definition of a key wins.

#include <QHash>
#include <QString>

namespace orvanta {

class DotEnv
{
public:
    static QHash<QString, QString> parse(const QString &text);
};

} // namespace orvanta
