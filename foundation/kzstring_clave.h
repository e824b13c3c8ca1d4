#pragma once
// The scrambling of stored texts with a key named by the caller, for moving stored values from
// one key to another (the current key is SetClaveEncriptacion's, kzstring.h).

#include <QString>

QString EncriptarTextoCon(const QString &texto, const QString &clave);
QString DesencriptarTextoCon(const QString &texto, const QString &clave);
// A stored value that only claveAnterior opens is scrambled again with the current key (true);
// one of the current key, an empty or an unreadable one is left as it is (false).
bool RecifrarTexto(QString &guardado, const QString &claveAnterior);
