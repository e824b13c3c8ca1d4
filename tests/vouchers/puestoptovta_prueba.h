#pragma once
// The voucher test ground (entity 5, branch 1) with a workstation of its own: a settings store in
// a temporary folder, the program in that folder, and a printer list of the test's choosing.

#include "comprobantes_prueba.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinreg.h"
#include "foundation/kzwinregentidad.h"
#include "platform/hook.h"
#include "platform/settingsstore.h"
#include "vouchers/configimpresionptovta.h"

#include <QTemporaryDir>
#include <optional>

namespace pruebas {

class PuestoPtoVtaTest : public ComprobantesTest
{
protected:
    void SetUp() override
    {
        ComprobantesTest::SetUp();
        if (HasFatalFailure())
            return;
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("corvanta")));
        m_store.emplace(m_dir.filePath(QStringLiteral("settings.json")));
        KZWinReg = std::make_unique<TKZWinReg>(*m_store);
        CrearRegEntidad(kEntidad);
        InicializarRegSucursal(1, kEntidad);
        m_impresoras.emplace(FijarImpresorasDisponibles, [this] { return impresoras; });
        // No user is logged in: the forms' actions keep their defaults.
        m_permisos.emplace(FijarAplicarPermisos, std::function<void(QObject *)> {});
    }
    void TearDown() override
    {
        m_permisos.reset();
        m_impresoras.reset();
        KZWinReg.reset();
        m_store.reset();
        FijarRutaPrograma(QString());
        ComprobantesTest::TearDown();
    }

    // A folder inside the workstation's own temporary folder, created.
    QString carpeta(const QString &nombre)
    {
        QDir(m_dir.path()).mkpath(nombre);
        return m_dir.filePath(nombre);
    }

    QStringList impresoras { QStringLiteral("Laser Oficina"), QStringLiteral("Ticket Caja"),
        QStringLiteral("PDF Virtual") };

private:
    QTemporaryDir m_dir;
    std::optional<platform::SettingsStore> m_store;
    std::optional<platform::ScopedSetter<std::function<QStringList()>>> m_impresoras;
    std::optional<platform::ScopedSetter<std::function<void(QObject *)>>> m_permisos;
};

} // namespace pruebas
