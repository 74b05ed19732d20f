#pragma once
// The clipboard formats that every way of reaching the clipboard agrees on.

#include <QByteArray>
#include <QString>

namespace lumetta::app {

// Offered next to the text of the program's own writes.
inline const QString kOwnWriteFormat = QStringLiteral("application/x-lumetta-typeset");
// Password managers offer it with the value "secret" next to a copied password.
inline const QString kPasswordManagerHintFormat = QStringLiteral("x-kde-passwordManagerHint");

inline bool isSecretHint(const QByteArray& hint) {
    return hint.trimmed() == "secret";
}

}  // namespace lumetta::app
