// The grant forms driven as an administrator would, offscreen, on a company database: numbered
// permissions (one, all, value of a grant, removal), action lists with several rows selected
// (add, remove, Delete key, Activo flipped), special actions, copying another user's grants,
// the profile picker and the entry checks.

#include "tests/session/admusuarios_prueba.h"

#include "foundation/frmlinea.h"
#include "platform/db/query.h"
#include "session/frmpermisos.h"
#include "session/frmusuarios.h"
#include "tests/support/msjguion.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using admprueba::clicFila;
using admprueba::dobleClicFila;
using admprueba::filaDe;
using dialogos::AlMostrarse;
using dialogos::Escribir;

// Fixture in which each test starts with two new users, ana as the one whose grants change and
// beto as a copy source or as the caller. A test first registers with AlMostrarse a callback that
// will drive a form, then makes the call that shows the form, so the checks inside the callback
// run before that call returns. Afterwards it reads the tables, where a live row has Estado 20 and
// a removed one stays with Estado 22. MsjGuion must exist before the form opens, since it answers
// the questions and keeps the message texts.
class FrmPermisosTest : public AdmUsuariosTest
{
protected:
    void SetUp() override
    {
        AdmUsuariosTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the users would be created on a setup that had failed.
        if (HasFatalFailure())
            return;
        m_ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"));
        m_beto = crearUsuario(QStringLiteral("beto"), QStringLiteral("b1"));
    }
    // Expected totals come from the live catalogue rows instead of fixed numbers, so a new
    // catalogue entry does not break the tests. The table name is placed in the SQL text, so pass
    // only literals.
    int catalogo(const char *tabla)
    {
        return cantidad(QStringLiteral("SELECT COUNT(*) FROM kztables.%1 WHERE Estado = 20")
                            .arg(QLatin1String(tabla)));
    }
    // Gives one "id:Activo" text per live grant, such as "1:0" for action 1 switched off. The
    // order by id lets two users' lists be compared with a plain ==. The first arg() fills %1 and
    // %2 together, and the second fills the remaining %3.
    QStringList accionesDe(
        qint32 usuario, const char *tabla = "UsuariosALists", const char *columna = "Id_AList")
    {
        return columna_(QStringLiteral("SELECT CONCAT(%1, ':', Activo) FROM %2 WHERE Id_Usuario = "
                                       "%3 AND Estado = 20 ORDER BY %1")
                            .arg(QLatin1String(columna), QLatin1String(tabla))
                            .arg(usuario));
    }
    // Needed because the parameter named columna in accionesDe hides the inherited method of the
    // same name.
    QStringList columna_(const QString &sql) { return columna(sql); }
    // Clicks the catalogue rows of these ids (the first plain, the others with Ctrl).
    void elegir(platform::DataGrid *g, const char *campo, std::initializer_list<int> ids)
    {
        // A plain click replaces the earlier selection and a Ctrl click extends it: { 1, 2, 3 }
        // clicks 1 plain, then 2 and 3 with Ctrl. An id that is not listed fails the test, but the
        // assertion leaves only this helper and the caller carries on.
        bool primero = true;
        for (int id : ids) {
            const int fila = filaDe(g->dataset(), campo, id);
            ASSERT_GE(fila, 0) << id;
            clicFila(g, fila, primero ? Qt::NoModifier : Qt::ControlModifier);
            primero = false;
        }
    }
    // Ids given by crearUsuario in SetUp; 0 is no user.
    qint32 m_ana = 0;
    qint32 m_beto = 0;
};

} // namespace

// Goes through the form twice: the first pass ends with every catalogue permission except 3, and
// the second opens on what the first left in the table and removes it all.
TEST_F(FrmPermisosTest, PermissionsOneAllValueAndRemoval)
{
    MsjGuion guion;
    AlMostrarse<TFrmUsuariosPermisos>([&](TFrmUsuariosPermisos *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Usuarios - Permisos"));
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("Permisos para ana"));
        EXPECT_EQ(f->MyQDisponibles->recordCount(), catalogo("Permisos"));
        EXPECT_FALSE(f->BtnQuitar->isEnabled()); // no grants yet
        EXPECT_FALSE(f->BtnQuitarTodos->isEnabled());

        // Permission 25 alone: every category allowed; a second time: only the message.
        elegir(f->DBGridDisponibles, "Id_Permiso", { 25 });
        // The row is added at once to the user's grid, without any message or question.
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        elegir(f->DBGridDisponibles, "Id_Permiso", { 3 });
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        EXPECT_TRUE(guion.textos().isEmpty());
        // Row 3 is still selected, so this click asks again for a permission just granted. The
        // count stays at 2, for 25 and 3.
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        EXPECT_EQ(
            guion.textos(), QStringList { QStringLiteral("El Permiso ya se encuentra asignado.") });
        EXPECT_EQ(f->MyQUsuario->recordCount(), 2);
        EXPECT_TRUE(f->BtnQuitar->isEnabled());

        // All: the missing ones only.
        QTest::mouseClick(f->BtnAgregarTodos, Qt::LeftButton);
        // With 25 and 3 already there, a total above the catalogue's would mean that one of them
        // had been added again.
        EXPECT_EQ(f->MyQUsuario->recordCount(), catalogo("Permisos"));

        // The value of a grant, asked with its description in the title.
        AlMostrarse<TFrmLinea>([](TFrmLinea *l) {
            // This inner callback is registered before the double click below, because that click
            // is what opens TFrmLinea.
            EXPECT_EQ(l->windowTitle(), QStringLiteral("Valor para \"Cambiar Stock\""));
            // Selecting everything makes the typed text replace whatever value was there. The
            // quotes in the new value must come back unchanged, which a statement with the text
            // pasted in would not manage.
            l->EditLinea->selectAll();
            Escribir(l->EditLinea, QStringLiteral("1-5,'x'"));
            QTest::keyClick(l->EditLinea, Qt::Key_F2);
        });
        dobleClicFila(f->DBGridUsuario, filaDe(f->MyQUsuario, "Id_Permiso", 1));
        // fieldByName reads the current row, so this also checks that the cursor is still on
        // permission 1 after the edit.
        EXPECT_EQ(f->MyQUsuario->fieldByName(QStringLiteral("Valor")).asString(),
            QStringLiteral("1-5,'x'"));

        // One removed; then all, after No and after Yes.
        clicFila(f->DBGridUsuario, filaDe(f->MyQUsuario, "Id_Permiso", 3));
        QTest::mouseClick(f->BtnQuitar, Qt::LeftButton);
        // filaDe answers -1 when no row has that id.
        EXPECT_EQ(filaDe(f->MyQUsuario, "Id_Permiso", 3), -1);
        // Drops the earlier "ya se encuentra asignado" text so that the list compared below holds
        // the question alone.
        guion.limpiar();
        guion.responderNo();
        QTest::mouseClick(f->BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Esta seguro de quitar todos los permisos a \"ana\".") });
        // The one missing is permission 3, removed just before; answering No took nothing else
        // away.
        EXPECT_EQ(f->MyQUsuario->recordCount(), catalogo("Permisos") - 1);
        QTest::keyClick(f, Qt::Key_F2);
    });
    // The whole callback above runs inside this call.
    EXPECT_EQ(MostrarPermisosUsuario(m_ana), 0);

    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM UsuariosPermisos WHERE Id_Usuario = %1 AND "
                                   "Id_Permiso = 25 AND Estado = 20")
                        .arg(m_ana))
                  .toString(),
        QStringLiteral("0-2047"));
    // Each permission once, 3 removed by state.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT Id_Permiso) FROM "
                                      "UsuariosPermisos WHERE Id_Usuario = %1 AND Estado = 20")
                           .arg(m_ana)),
        0);
    // Removal changes Estado to 22 and keeps the row, so history queries still find it while every
    // count with Estado = 20 leaves it out.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Id_Permiso = 3 AND Estado = 22")
                           .arg(m_ana)),
        1);
    // Through "all" permission 25 would have had no value; here it kept the one it got alone.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Valor IS NOT NULL AND Estado = 20")
                           .arg(m_ana)),
        2);

    // Yes to "all": nothing left; the buttons follow.
    guion.responderSi();
    // A new form on the same user: it loads the grants the first pass left, and the Yes set above
    // answers its question.
    AlMostrarse<TFrmUsuariosPermisos>([&](TFrmUsuariosPermisos *f) {
        QTest::mouseClick(f->BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(f->MyQUsuario->recordCount(), 0);
        EXPECT_FALSE(f->BtnQuitar->isEnabled());
        EXPECT_FALSE(f->BtnQuitarTodos->isEnabled());
        QTest::mouseClick(f->BtnSalir, Qt::LeftButton);
    });
    MostrarPermisosUsuario(m_ana);
    EXPECT_EQ(grants("UsuariosPermisos", m_ana), 0);
}

// Counterpart of the previous test: there permission 25 was added alone and got "0-2047", here it
// comes in through BtnAgregarTodos and its Valor stays NULL.
TEST_F(FrmPermisosTest, PermissionsAddedThroughAllGetNoValue)
{
    MsjGuion guion;
    AlMostrarse<TFrmUsuariosPermisos>([&](TFrmUsuariosPermisos *f) {
        QTest::mouseClick(f->BtnAgregarTodos, Qt::LeftButton);
        QTest::mouseClick(f->BtnSalir, Qt::LeftButton);
    });
    MostrarPermisosUsuario(m_ana);
    EXPECT_EQ(grants("UsuariosPermisos", m_ana), catalogo("Permisos"));
    EXPECT_TRUE(valor(QStringLiteral("SELECT Valor FROM UsuariosPermisos WHERE Id_Usuario = %1 AND "
                                     "Id_Permiso = 25")
                          .arg(m_ana))
                    .isNull());
}

// Ids 1, 2 and 3 are followed through the whole test: 1 is switched off and removed last with the
// Delete key, while 2 and 3 stay active and go together after a question.
TEST_F(FrmPermisosTest, ActionsSeveralRowsAddRemoveAndActivo)
{
    MsjGuion guion;
    AlMostrarse<TFrmUsuariosActionsList>([&](TFrmUsuariosActionsList *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Usuarios - Acciones"));
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("Acciones para ana"));
        EXPECT_EQ(f->MyQDisponibles->recordCount(), catalogo("ActionsLists"));

        // One already granted among three: the other two come in without a message.
        elegir(f->DBGridDisponibles, "Id_AList", { 2 });
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        elegir(f->DBGridDisponibles, "Id_AList", { 1, 2, 3 });
        // Action 2 is skipped silently because the selection has several rows; the message is kept
        // for a single row already granted. One grant plus two new ones gives the 3 below.
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        EXPECT_TRUE(guion.textos().isEmpty());
        EXPECT_EQ(f->MyQUsuario->recordCount(), 3);
        // Alone, the granted one is reported.
        elegir(f->DBGridDisponibles, "Id_AList", { 3 });
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        EXPECT_EQ(
            guion.textos(), QStringList { QStringLiteral("La Accion ya se encuentra asignado.") });
        // The row is looked up by id, and valueAt is reached only with a valid row, never with -1.
        const int fila1 = filaDe(f->MyQUsuario, "Id_AList", 1);
        ASSERT_GE(fila1, 0);
        EXPECT_EQ(
            f->MyQUsuario
                ->valueAt(fila1, f->MyQUsuario->fieldByName(QStringLiteral("ActionList")).index())
                .toString(),
            QStringLiteral("ActDatosEntidades"));

        // Double click flips Activo; twice restores it.
        dobleClicFila(f->DBGridUsuario, filaDe(f->MyQUsuario, "Id_AList", 1));
        EXPECT_FALSE(f->MyQUsuario->fieldByName(QStringLiteral("Activo")).asBoolean());
        // Action 2 goes from active to inactive and back, so it ends active while 1 stays
        // inactive. The last query of the test depends on that difference.
        dobleClicFila(f->DBGridUsuario, filaDe(f->MyQUsuario, "Id_AList", 2));
        dobleClicFila(f->DBGridUsuario, filaDe(f->MyQUsuario, "Id_AList", 2));
        EXPECT_TRUE(f->MyQUsuario->fieldByName(QStringLiteral("Activo")).asBoolean());

        // Two selected: asked first; No keeps them, Yes removes both and clears the selection.
        guion.limpiar();
        // Leaves 1 out on purpose, so that one grant remains for the checks with no selection and
        // with the Delete key.
        elegir(f->DBGridUsuario, "Id_AList", { 2, 3 });
        guion.responderNo();
        QTest::mouseClick(f->BtnQuitar, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Seguro de quitar las Acciones seleccionadas?") });
        EXPECT_EQ(f->MyQUsuario->recordCount(), 3);
        guion.responderSi();
        // No new selection is made after the No, so this click also checks that the refused
        // removal left both rows selected. 3 grants less 2 leaves 1.
        QTest::mouseClick(f->BtnQuitar, Qt::LeftButton);
        EXPECT_EQ(f->MyQUsuario->recordCount(), 1);
        EXPECT_TRUE(f->DBGridUsuario->selectionModel()->selectedRows().isEmpty());

        // Nothing selected: nothing happens. The Delete key removes the selected one.
        guion.limpiar();
        QTest::mouseClick(f->BtnQuitar, Qt::LeftButton);
        EXPECT_EQ(f->MyQUsuario->recordCount(), 1);
        elegir(f->DBGridUsuario, "Id_AList", { 1 });
        f->DBGridUsuario->setFocus();
        // A single row goes without a question, which the empty text list below confirms.
        QTest::keyClick(f->DBGridUsuario, Qt::Key_Delete);
        EXPECT_EQ(f->MyQUsuario->recordCount(), 0);
        EXPECT_TRUE(guion.textos().isEmpty());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    EXPECT_EQ(MostrarAccionesUsuario(m_ana), 0);
    EXPECT_EQ(grants("UsuariosALists", m_ana), 0);
    // Of the three removed rows only action 1 was inactive, hence 1: removal changes Estado and
    // leaves Activo as it was.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosALists WHERE Id_Usuario = %1 "
                                      "AND Estado = 22 AND Activo = 0")
                           .arg(m_ana)),
        1); // the one left inactive keeps it
}

TEST_F(FrmPermisosTest, SpecialActionsAllAndRemoveAll)
{
    // Set before the form is opened, so that the supervisor check already answers yes.
    FijarEsSupervisor([] { return true; });
    MsjGuion guion;
    // Answers ahead of time the question that BtnQuitarTodos will ask.
    guion.responderSi();
    AlMostrarse<TFrmUsuariosActionsListEspeciales>([&](TFrmUsuariosActionsListEspeciales *f) {
        EXPECT_EQ(f->LblTitulo->text(), QStringLiteral("Acciones especiales para ana"));
        elegir(f->DBGridDisponibles, "Id_AListEsp", { 100 });
        QTest::mouseClick(f->BtnAgregar, Qt::LeftButton);
        QTest::mouseClick(f->BtnAgregarTodos, Qt::LeftButton);
        EXPECT_EQ(f->MyQUsuario->recordCount(), catalogo("ActionsListsEspeciales"));
        // Counted in the table while the form is still open: grants are written on each click, not
        // when the form closes.
        EXPECT_EQ(grants("UsuariosAListsEspeciales", m_ana), catalogo("ActionsListsEspeciales"));
        // The grant row stores the action's name next to its id, so adding has to fill in both.
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosAListsEspeciales WHERE "
                                          "Id_Usuario = %1 AND Id_AListEsp = 100 AND "
                                          "ActionListEspName = 'ActEmpresasZonasDatos'")
                               .arg(m_ana)),
            1);
        QTest::mouseClick(f->BtnQuitarTodos, Qt::LeftButton);
        EXPECT_EQ(guion.textos(),
            QStringList {
                QStringLiteral("Esta seguro de quitar todas las Acciones Epeciales a \"ana\".") });
        EXPECT_EQ(f->MyQUsuario->recordCount(), 0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarAccionesEspecialesUsuario(m_ana);
    EXPECT_EQ(grants("UsuariosAListsEspeciales", m_ana), 0);
}

// Source and target start with different profiles, 50 and 20, so a copy that only added rows, or
// did nothing, would not match the source list.
TEST_F(FrmPermisosTest, CopyingReplacesTheGrantsWithThoseOfTheUserPicked)
{
    ASSERT_TRUE(SetPerfilUsuario(50, m_beto));
    // Gives every permission of the source a value, so that the NULLs found later in ana's rows
    // prove that Valor is left out of the copy.
    exec(QStringLiteral("UPDATE UsuariosPermisos SET Valor = 'v' WHERE Id_Usuario = %1")
             .arg(m_beto));
    // Switches off one action of the source, so that a copy which ignored Activo would show "1:1"
    // instead of "1:0".
    exec(QStringLiteral("UPDATE UsuariosALists SET Activo = 0 WHERE Id_Usuario = %1 AND Id_AList "
                        "= 1")
             .arg(m_beto));
    ASSERT_TRUE(SetPerfilUsuario(20, m_ana));
    // Taken before any copy, so they serve both as the expected result for ana and as proof that
    // beto's actions do not change.
    const QStringList permisosBeto = permisosDe(m_beto);
    const QStringList accionesBeto = accionesDe(m_beto);
    const qint32 vacio = crearUsuario(QStringLiteral("vacio"), QStringLiteral("v1"));

    // Picks a user in the users list (pick mode) and accepts.
    auto copiarDe = [&](TFrmUsuariosGrants *f, const QString &usuario) {
        // Registered before the click on BtnCopiar, which opens the users list. The name is
        // captured by value because the callback keeps its own copy of it.
        AlMostrarse<TFrmUsuariosABM>([usuario](TFrmUsuariosABM *u) {
            EXPECT_FALSE(u->PnlBtnEdit->isVisible());
            clicFila(u->DBGridUsuarios, filaDe(u->MyQUsr, "Usuario", usuario));
            QTest::keyClick(u->DBGridUsuarios, Qt::Key_F2);
        });
        QTest::mouseClick(f->BtnCopiar, Qt::LeftButton);
    };

    MsjGuion guion;
    AlMostrarse<TFrmUsuariosPermisos>([&](TFrmUsuariosPermisos *f) {
        EXPECT_EQ(f->BtnCopiar->text(), QStringLiteral("&Copiar Permisos de otro Usuario"));
        copiarDe(f, QStringLiteral("beto"));
        EXPECT_EQ(f->MyQUsuario->recordCount(), permisosBeto.size());
        // Onto itself: refused, nothing lost.
        copiarDe(f, QStringLiteral("ana"));
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral("Debe elegir otro Usuario para copiar.") });
        // The refusal must come before the old grants are removed, otherwise copying ana onto
        // herself would leave her with none.
        EXPECT_EQ(f->MyQUsuario->recordCount(), permisosBeto.size());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPermisosUsuario(m_ana);
    EXPECT_EQ(permisosDe(m_ana), permisosBeto);
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Estado = 20 AND Valor IS NOT NULL")
                           .arg(m_ana)),
        0); // values are not copied

    AlMostrarse<TFrmUsuariosActionsList>([&](TFrmUsuariosActionsList *f) {
        copiarDe(f, QStringLiteral("beto"));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarAccionesUsuario(m_ana);
    // Unlike Valor for permissions, Activo travels with the copied actions.
    EXPECT_EQ(accionesDe(m_ana), accionesBeto); // Activo included
    EXPECT_TRUE(accionesDe(m_ana).contains(QStringLiteral("1:0")));

    // From a user without grants: none left.
    AlMostrarse<TFrmUsuariosActionsList>([&](TFrmUsuariosActionsList *f) {
        copiarDe(f, QStringLiteral("vacio"));
        EXPECT_EQ(f->MyQUsuario->recordCount(), 0);
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarAccionesUsuario(m_ana);
    // Copying replaces, it does not merge: an empty source empties the target.
    EXPECT_EQ(grants("UsuariosALists", m_ana), 0);
    EXPECT_EQ(grants("UsuariosALists", vacio), 0);
    EXPECT_EQ(accionesDe(m_beto), accionesBeto); // the source is untouched
}

TEST_F(FrmPermisosTest, ProfilePickerGivesTheRowUnderTheCursor)
{
    struct Caso
    {
        const char *perfil;
        Qt::Key tecla;
        TModalResult resultado;
        quint8 id;
    };
    // The second case cancels and still expects id 60: SeleccionarPerfil writes the id of the
    // current row either way. A caller must therefore look at the result before using the id.
    const Caso casos[] = {
        { "Operador Clase C", Qt::Key_F2, QMessageBox::Ok, 40 },
        { "Cobrador", Qt::Key_Escape, QMessageBox::Cancel, 60 },
    };
    for (const Caso &c : casos) {
        AlMostrarse<TFrmUsuariosPerfiles>([&](TFrmUsuariosPerfiles *f) {
            EXPECT_TRUE(f->LstPerfiles->hasFocus());
            EXPECT_EQ(f->LstPerfiles->count(), 7);
            const auto items
                = f->LstPerfiles->findItems(QString::fromUtf8(c.perfil), Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1);
            f->LstPerfiles->setCurrentItem(items.first());
            QTest::keyClick(f->LstPerfiles, c.tecla);
        });
        // Starts at 0, which no case expects, so a matching id can only have been written by the
        // call.
        quint8 id = 0;
        EXPECT_EQ(SeleccionarPerfil(id), c.resultado);
        EXPECT_EQ(id, c.id);
    }
    // A double click accepts.
    AlMostrarse<TFrmUsuariosPerfiles>([](TFrmUsuariosPerfiles *f) {
        // The third row of the list, since items count from 0; it corresponds to id 30 below.
        QListWidgetItem *item = f->LstPerfiles->item(2);
        const QRect r = f->LstPerfiles->visualItemRect(item);
        // visualItemRect gives viewport coordinates, so the mouse events are sent to the viewport
        // and not to the list itself.
        QTest::mouseClick(f->LstPerfiles->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(f->LstPerfiles->viewport(), Qt::LeftButton, {}, r.center());
    });
    quint8 id = 0;
    EXPECT_EQ(SeleccionarPerfil(id), QMessageBox::Ok);
    EXPECT_EQ(id, 30);
}

TEST_F(FrmPermisosTest, GrantFormsRefuseACallerWithoutTheProfile)
{
    ASSERT_TRUE(SetPerfilUsuario(20, m_beto));
    // The forms check the profile of UsuarioActual, the caller, and not that of the user whose
    // grants are shown. That is why the message names beto although the target is ana.
    ASSERT_TRUE(CargarUsuario(m_beto, UsuarioActual));
    admprueba::SinDialogos sinDialogos;
    MsjGuion guion;
    MostrarPermisosUsuario(m_ana);
    MostrarAccionesUsuario(m_ana);
    MostrarAccionesEspecialesUsuario(m_ana);
    MostrarPermisosUsuario(0); // user 0: nothing at all
    // Four calls but three messages: user 0 returns without even the profile refusal.
    EXPECT_EQ(guion.textos().size(), 3);
    for (const QString &texto : guion.textos())
        EXPECT_EQ(texto,
            QStringLiteral("El Usuario \"beto\" no posee el perfil para realizar esta operación."));
    EXPECT_EQ(grants("UsuariosPermisos", m_ana), 0);
}

TEST_F(FrmPermisosTest, GrantRoutinesBindTheirValues)
{
    // Names and values that would break a statement built by pasting them in.
    const QString raro = QStringLiteral("o'brien\\\"; DROP TABLE Usuarios; --");
    {
        // Renames ana directly in the table with bound values, so the odd name is stored exactly
        // before the grant routines see it.
        QSqlQuery q(db());
        q.prepare(QStringLiteral("UPDATE Usuarios SET Usuario = ? WHERE Id_Usuario = ?"));
        q.addBindValue(raro);
        q.addBindValue(m_ana);
        ASSERT_TRUE(q.exec()) << t(q.lastError().text());
    }
    TRUsuario u;
    // Loaded after the rename, because the routines take the user's name from this record and not
    // only the id.
    ASSERT_TRUE(CargarUsuario(m_ana, u));
    ASSERT_EQ(u.Usuario, raro);
    PrepararCatalogoGrants(TTipoGrant::Acciones);
    EXPECT_TRUE(AgregarGrantUsuario(TTipoGrant::Acciones, u, 1));
    // A repeated grant answers false and adds nothing.
    EXPECT_FALSE(AgregarGrantUsuario(TTipoGrant::Acciones, u, 1));
    // Returns how many were added, not how many the user has: the whole catalogue less action 1,
    // granted above.
    EXPECT_EQ(AgregarTodosGrantsUsuario(TTipoGrant::Acciones, u), catalogo("ActionsLists") - 1);
    // Grant rows carry the user's name as well. DISTINCT reduces them to one value, which must be
    // the odd name unchanged.
    EXPECT_EQ(valor(QStringLiteral("SELECT DISTINCT Usuario FROM UsuariosALists WHERE Id_Usuario "
                                   "= %1")
                        .arg(m_ana))
                  .toString(),
        raro);
    const qint64 grant = cantidad(QStringLiteral("SELECT Id_UsuarioPermiso FROM UsuariosPermisos "
                                                 "LIMIT 1"));
    // Any existing permission row will do, whoever owns it. Without one the id would be useless
    // and the check on Valor would prove nothing.
    ASSERT_GT(grant, 0);
    SetValorPermisoUsuario(grant, raro);
    EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM UsuariosPermisos WHERE Id_UsuarioPermiso = "
                                   "%1")
                        .arg(grant))
                  .toString(),
        raro);
    // The odd text contains a DROP TABLE Usuarios, so the table still having rows shows that it
    // was handled as data.
    EXPECT_GT(cantidad(QStringLiteral("SELECT COUNT(*) FROM Usuarios")), 0);
}
