#pragma once
// A workstation of the test's own: a settings store in a temporary folder whose branch key
// points the default layout folder at `carpeta()`.

#include "foundation/kzlog.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "platform/settingsstore.h"

#include <QTemporaryDir>

class PuestoFormularios
{
public:
    PuestoFormularios()
    {
        FijarRutaPrograma(dir.filePath(QStringLiteral("corvanta")));
        KZWinReg = std::make_unique<TKZWinReg>(store);
        InicializarRegSucursal(0, 0);
        SetDefaultFormsPath(carpeta());
    }
    ~PuestoFormularios()
    {
        KZWinReg.reset();
        FijarRutaPrograma(QString());
    }
    QString carpeta() const { return dir.filePath(QStringLiteral("forms")); }
    QString archivo(const QString &nombre) const { return carpeta() + QLatin1Char('/') + nombre; }

    QTemporaryDir dir;
    platform::SettingsStore store { dir.filePath(QStringLiteral("settings.json")) };
};
