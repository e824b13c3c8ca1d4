// The action catalogue against the main menu: every action and switch of the menu can be
// granted, the actions window names each one by its place in the menu, and "Agregar Todos"
// there gives a user what the menu then shows.

#include "foundation/dtmodescalares.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"
#include "session/frmpermisos.h"
#include "session/frmusuarios.h"
#include "session/leyendasacciones.h"
#include "session/menuprincipal.h"
#include "tests/session/principal_prueba.h"
#include "tests/support/msjguion.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using dialogos::AlMostrarse;

class CatalogoAccionesTest : public PrincipalTest
{
protected:
    TFrmPrincipal *abrir()
    {
        MsjGuion guion;
        EXPECT_TRUE(CrearFormPrincipal()) << t(guion.textos().join(u'|'));
        return FrmPrincipal;
    }
    // The text of a column of the row whose code is `accion`; null when the row is not there.
    static QVariant celda(
        platform::Dataset *ds, const char *columnaCodigo, const char *accion, const char *columna)
    {
        const int fila = ds->findRow(QLatin1String(columnaCodigo), { QString::fromLatin1(accion) });
        if (fila < 0)
            return {};
        return ds->valueAt(fila, ds->fieldByName(QLatin1String(columna)).index());
    }
    static QStringList titulos(platform::DataGrid *g)
    {
        QStringList r;
        for (int c : g->visibleColumns())
            r << g->columnTitle(c);
        return r;
    }
};

} // namespace

// Without its catalogue row an action is hidden from everyone and no one can be granted it.
TEST_F(CatalogoAccionesTest, EveryActionAndSwitchOfTheMenuIsCataloguedWithACaption)
{
    QSet<QString> catalogo;
    QSqlQuery q(db());
    ASSERT_TRUE(q.exec(
        QStringLiteral("SELECT ActionListName FROM kztables.ActionsLists WHERE Estado = 20")));
    while (q.next())
        catalogo.insert(q.value(0).toString());
    int vistas = 0;
    for (const TEntradaMenu &e : EntradasMenuPrincipal()) {
        const char *nombre = e.tipo == TTipoEntrada::Accion ? e.nombre : e.accion;
        if (e.tipo == TTipoEntrada::SubMenu || !*nombre)
            continue;
        ++vistas;
        EXPECT_TRUE(catalogo.contains(QLatin1String(nombre))) << nombre << " (" << e.leyenda << ")";
    }
    EXPECT_GT(vistas, 250);
    // Each catalogued action, the menu's and the others', has its caption for the actions window.
    for (const QString &n : catalogo)
        EXPECT_FALSE(LeyendaAccion(n).isEmpty()) << t(n);

    struct Caso
    {
        const char *accion;
        const char *leyenda;
    };
    const Caso casos[] = {
        { "ActArticulosDatos", "Artículos » Datos" },
        { "ActEmpresasDatos", "Empresas » Datos" },
        { "ActTAdminImportaArticulos",
            "Varios » Tareas Administrativas » Artículos » Importar Artículos" },
        { "ActUsaDepositos",
            "Depósitos (Artículos » Stock » Depósitos » ABM Depósitos; Artículos » Stock » "
            "Depósitos » Movimento entre depositos)" },
        { "ActRemitoAutomatico", "Remito Automático" },
        { "ActArticulosImprimeArtConInsumos ", "Artículos » Informes » Artículos con insumos" },
        { "ActNoExiste", "" },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(LeyendaAccion(QString::fromUtf8(c.accion)), QString::fromUtf8(c.leyenda))
            << c.accion;
}

TEST_F(CatalogoAccionesTest, AddingAllActionsShowsTheDepositsToTheUser)
{
    supervisor(false);
    // Profile 30 does not receive the deposits (limited to profiles up to 20).
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 30);
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("j1"), 1);
    sesionDe(QStringLiteral("ana"));
    TFrmPrincipal *w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->findChild<QAction *>(QStringLiteral("dxBarBtnABMDepositos"))->isVisible());
    EXPECT_FALSE(w->SubMenu(QStringLiteral("dxBarSubItem8"))->menuAction()->isVisible());
    LiberarFormPrincipal();

    // The administrator gives ana every action from Varios » Usuarios » "&Acciones".
    sesionDe(QStringLiteral("jefe"));
    w = abrir();
    ASSERT_NE(w, nullptr);
    MsjGuion guion;
    bool visto = false;
    AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
        ASSERT_TRUE(f->LocalizarUsuario(QStringLiteral("ana")));
        AlMostrarse<TFrmUsuariosActionsList>([&](TFrmUsuariosActionsList *a) {
            visto = true;
            EXPECT_EQ(titulos(a->DBGridDisponibles),
                QStringList({ QStringLiteral("Acción"), QStringLiteral("Descripción") }));
            EXPECT_EQ(
                celda(a->MyQDisponibles, "ActionListName", "ActTAdminImportaArticulos", "Leyenda")
                    .toString(),
                QStringLiteral("Varios » Tareas Administrativas » Artículos » Importar Artículos"));
            EXPECT_FALSE(celda(a->MyQUsuario, "ActionList", "ActUsaDepositos", "Activo").isValid());
            QTest::mouseClick(a->BtnAgregarTodos, Qt::LeftButton);
            EXPECT_EQ(a->MyQUsuario->recordCount(), a->MyQDisponibles->recordCount());
            EXPECT_TRUE(celda(a->MyQUsuario, "ActionList", "ActUsaDepositos", "Activo").toBool());
            EXPECT_TRUE(celda(a->MyQUsuario, "ActionList", "ActUsaDepositos", "Leyenda")
                            .toString()
                            .startsWith(QStringLiteral("Depósitos (Artículos » Stock")));
            EXPECT_TRUE(titulos(a->DBGridUsuario).contains(QStringLiteral("Descripción")));
            QTest::mouseClick(a->BtnSalir, Qt::LeftButton);
        });
        QTest::mouseClick(f->BtnAcciones, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    w->Accion(QStringLiteral("ActVariosUsuarios"))->trigger();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(guion.textos().isEmpty()) << t(guion.textos().join(u'|'));
    LiberarFormPrincipal();

    // At ana's next session the deposits are in her menu, both items and their sub-menu.
    sesionDe(QStringLiteral("ana"));
    w = abrir();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("dxBarBtnABMDepositos"))->isVisible());
    EXPECT_TRUE(w->findChild<QAction *>(QStringLiteral("dxBarBtnMovStkDep"))->isVisible());
    EXPECT_TRUE(w->SubMenu(QStringLiteral("dxBarSubItem8"))->menuAction()->isVisible());
    EXPECT_TRUE(w->Accion(QStringLiteral("ActTAdminImportaArticulos"))->isVisible());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM UsuariosALists WHERE Id_Usuario = %1 "
                                   "AND Estado = 20 AND ActionListName = 'ActUsaDepositos'")
                        .arg(ana))
                  .toInt(),
        1);
}
