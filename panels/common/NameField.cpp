/*
 * Builds a name field's limit from the typed maximum and the one refused character.
 */
#include "panels/common/NameField.h"

#include "converters/common/NameRules.h"

#include <QLineEdit>

TypedLengthLimit* AttachNameLimit(QLineEdit& edit) {
    auto* limit = new TypedLengthLimit(edit, kNameTypedLimit);
    limit->setRefusedCharacters(QString(QChar(kNameRefusedCharacter)));
    return limit;
}
