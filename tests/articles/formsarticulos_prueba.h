#pragma once
// The article forms' ground: the article fixture with a logged-in user "ana" who is not the
// supervisor and holds only the grants a test gives, and no action grants applied to forms.

#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "platform/hook.h"
#include "session/usuarios.h"
#include "tests/articles/articulos_prueba.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/msjguion.h"

#include <QPushButton>

class FormsArticulosTest : public ArticulosTest
{
protected:
    static constexpr qint32 kUsuario = 7;

    void SetUp() override
    {
        ArticulosTest::SetUp();
        if (HasFatalFailure())
            return;
        FijarEsSupervisor([] { return false; });
        m_permisos = std::make_unique<platform::ScopedSetter<std::function<void(QObject *)>>>(
            FijarAplicarPermisos, std::function<void(QObject *)> {});
        UsuarioActual.IdUsuario = kUsuario;
        UsuarioActual.Usuario = QStringLiteral("ana");
        UsuarioActual.FiltraSisXEntActiva = true;
        UsuarioActual.FiltraSisXSucActiva = true;
    }
    void TearDown() override
    {
        m_permisos.reset();
        ArticulosTest::TearDown();
    }
    // A numbered permission of the user, with its value.
    void conceder(int idPermiso, const QString &valor = QString())
    {
        exec(QStringLiteral(
            "INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor, Estado) "
            "VALUES (%1, 'ana', %2, '%3', 20)")
                 .arg(kUsuario)
                 .arg(idPermiso)
                 .arg(valor));
    }
    static void clic(QPushButton *b) { QTest::mouseClick(b, Qt::LeftButton); }

    std::unique_ptr<platform::ScopedSetter<std::function<void(QObject *)>>> m_permisos;
};
