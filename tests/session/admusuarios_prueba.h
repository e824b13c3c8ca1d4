#pragma once
// The user administration on a company database: an administrator logged in (profile 1 with
// the grants of that profile), plain users to administer, and helpers to drive lists and grids.

#include "platform/datagrid.h"
#include "session/admusuarios.h"
#include "session/servicios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/session/usuarios_prueba.h"

#include <QApplication>
#include <QTimer>

namespace admprueba {

// Clicks a row of a grid as the user does (with Ctrl: adds it to the selection).
inline void clicFila(platform::DataGrid *g, int fila, Qt::KeyboardModifiers mods = {})
{
    g->scrollTo(g->model()->index(fila, 0));
    const QRect r = g->visualRect(g->model()->index(fila, 0));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, r.center());
}

inline void dobleClicFila(platform::DataGrid *g, int fila)
{
    clicFila(g, fila);
    const QRect r = g->visualRect(g->model()->index(fila, 0));
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

// The row of the dataset where the field holds the value; -1 when none.
inline int filaDe(platform::Dataset *ds, const char *campo, const QVariant &valor)
{
    return ds->findRow(QLatin1String(campo), { valor });
}

// A routine that must not open any dialog: one that opens anyway is closed and reported.
class SinDialogos
{
public:
    SinDialogos()
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "Se abrió " << w->objectName().toStdString();
                w->close();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace admprueba

class AdmUsuariosTest : public UsuariosTest
{
protected:
    void SetUp() override
    {
        UsuariosTest::SetUp();
        if (HasFatalFailure())
            return;
        FijarEsSupervisor([] { return false; });
        m_admin = crearUsuario(QStringLiteral("jefe"), QStringLiteral("Jefe1"), 1);
        ASSERT_TRUE(SetPerfilUsuario(1, m_admin));
        // The administration runs as at any workstation: through the connection account, which
        // cannot write users, with the administrator's log-in.
        ASSERT_NO_FATAL_FAILURE(conectarCuentaConexion());
        TRUsuario jefe;
        jefe.Usuario = QStringLiteral("jefe");
        jefe.PassW = QStringLiteral("Jefe1");
        ASSERT_TRUE(ValidarLoginUsuario(jefe, false));
    }
    // Grants of a kind of the user, live ones.
    int grants(const char *tabla, qint32 usuario)
    {
        return cantidad(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_Usuario = %2 AND Estado = 20")
                .arg(QLatin1String(tabla))
                .arg(usuario));
    }
    QStringList permisosDe(qint32 usuario)
    {
        return columna(QStringLiteral("SELECT Id_Permiso FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Estado = 20 ORDER BY Id_Permiso")
                           .arg(usuario));
    }
    qint32 m_admin = 0;
    // Tests provide the entity picker they need; the rest answer with their fallbacks.
    platform::ScopedFallbacks<TServiciosEntidades> m_entidades { ServiciosEntidades() };
};
