#pragma once
// The general settings forms' tests: a full company database with the main data module on the
// first entity and its first branch, the entity's VAT rates, and a logged-in user whose grants
// are applied by the real rules.

#include "foundation/dtmodescalares.h"
#include "foundation/mensajes.h"
#include "platform/db/table.h"
#include "session/permisos.h"
#include "session/servicioscondiciones.h"
#include "session/usuarios.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/session/usuarios_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>

class CondicionesTest : public UsuariosTest
{
protected:
    static constexpr qint64 kEntidad = 5;

    void SetUp() override
    {
        UsuariosTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(PosicionarEntidad(kEntidad));
        ASSERT_TRUE(PosicionarSucursal(1));
        InicializarTasasIVA(kEntidad);
        FijarAplicarPermisos(AplicarPermisosUsuario);
        supervisor(false);
    }
    void supervisor(bool es)
    {
        FijarEsSupervisor([es] { return es; });
    }
    // Tests provide the pickers they need; the rest answer with their fallbacks.
    platform::ScopedFallbacks<TServiciosCondiciones> m_condiciones { ServiciosCondiciones() };
    // Logs in a new user of that profile holding the special grants listed.
    void entrar(quint8 perfil, std::initializer_list<int> especiales = {})
    {
        const qint32 id = crearUsuario(QStringLiteral("ana"), QStringLiteral("clave"), perfil);
        for (int e : especiales)
            exec(QStringLiteral("INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) "
                                "VALUES (%1, %2)")
                     .arg(id)
                     .arg(e));
        TRUsuario cred;
        cred.Usuario = QStringLiteral("ana");
        cred.PassW = QStringLiteral("clave");
        ASSERT_TRUE(ValidarLoginUsuario(cred, false));
    }
    QVariant sucursal(const QString &columna)
    {
        return valor(
            QStringLiteral("SELECT %1 FROM Sucursales WHERE Id_Sucursal = 1").arg(columna));
    }
    QVariant entidad(const QString &columna)
    {
        return valor(QStringLiteral("SELECT %1 FROM Entidades WHERE Id_Entidad = 5").arg(columna));
    }
    // The whole branch and entity rows, to show that nothing changed.
    QString filas()
    {
        QStringList r;
        for (const char *sql : { "SELECT * FROM Sucursales WHERE Id_Sucursal = 1",
                 "SELECT * FROM Entidades WHERE Id_Entidad = 5" }) {
            QSqlQuery q(db());
            EXPECT_TRUE(q.exec(QLatin1String(sql)) && q.next());
            for (int i = 0; i < q.record().count(); ++i)
                r << q.value(i).toString();
        }
        return r.join(u'|');
    }
};

namespace condiciones {

inline void clic(QAbstractButton *b)
{
    // A check box answers only on its box and its text, not on the rest of a wide row.
    if (qobject_cast<QCheckBox *>(b))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces what an edit holds, as typed.
inline void escribir(QLineEdit *e, const QString &texto)
{
    dialogos::Reemplazar(e, texto);
}

inline void escribir(QSpinBox *s, const QString &texto)
{
    s->setFocus(Qt::OtherFocusReason);
    s->selectAll();
    dialogos::Escribir(s, texto);
    QTest::keyClick(s, Qt::Key_Tab);
}

// Picks the item with that text by keyboard: focus and the arrow keys, as a user without mouse.
inline void elegir(QComboBox *c, const QString &texto)
{
    const int destino = c->findText(texto);
    ASSERT_GE(destino, 0) << texto.toStdString();
    c->setFocus(Qt::OtherFocusReason);
    if (c->currentIndex() < 0)
        QTest::keyClick(c, Qt::Key_Home);
    while (c->currentIndex() < destino)
        QTest::keyClick(c, Qt::Key_Down);
    while (c->currentIndex() > destino)
        QTest::keyClick(c, Qt::Key_Up);
}

} // namespace condiciones
