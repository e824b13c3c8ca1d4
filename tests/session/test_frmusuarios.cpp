// The user administration driven as an administrator would, offscreen, on a company database:
// new users (password stored hashed, then accepted at log-in), the properties form (name,
// filters, password, profile change answered Yes and No, links), deletion by state, pick mode,
// the credentials prompt and the entry checks.

#include "tests/session/admusuarios_prueba.h"

#include "foundation/dtmod.h"
#include "platform/db/query.h"
#include "platform/db/unitofwork.h"
#include "session/frmpermisos.h"
#include "session/frmpropiedadesusuario.h"
#include "session/frmpsw.h"
#include "session/frmusuarios.h"
#include "tests/support/msjguion.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using admprueba::clicFila;
using admprueba::filaDe;
using dialogos::AlMostrarse;
using dialogos::Escribir;

// Stands on a profile of the list box and leaves it, as the user does.
void elegirPerfil(TFrmUsuariosPropiedades *f, const QString &descripcion)
{
    // The match must be exact and unique, or the click could land on another profile whose text is
    // similar.
    const auto items = f->LstPerfil->findItems(descripcion, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << descripcion.toStdString();
    // The list takes the focus first so that it has one to lose: the form reacts to the profile
    // when the list is left, not when a row is clicked.
    f->LstPerfil->setFocus(Qt::OtherFocusReason);
    const QRect r = f->LstPerfil->visualItemRect(items.first());
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list widget.
    QTest::mouseClick(f->LstPerfil->viewport(), Qt::LeftButton, {}, r.center());
    f->EdNombre->setFocus(Qt::TabFocusReason);
}

// The helpers read the columns straight from the table, so the tests compare what was stored and
// not what a form shows.
class FrmUsuariosTest : public AdmUsuariosTest
{
protected:
    QString perfilDe(qint32 id)
    {
        return valor(QStringLiteral("SELECT Id_Perfil FROM Usuarios WHERE Id_Usuario = %1").arg(id))
            .toString();
    }
    // Gives the stored text of the password, which is a hash; comparing two of them tells whether
    // the row was rewritten.
    QString claveDe(qint32 id)
    {
        return valor(QStringLiteral("SELECT PassW FROM Usuarios WHERE Id_Usuario = %1").arg(id))
            .toString();
    }
};

} // namespace

TEST_F(FrmUsuariosTest, NewUserIsStoredHashedWithItsProfileAndLogsIn)
{
    MsjGuion guion;
    bool propiedades = false;
    // The dialogs open one inside another: list, credentials prompt, profile choice, properties.
    // Each handler is registered inside the previous one, just before the key or click that opens
    // its dialog, because that action does not return until the dialog has closed.
    AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
        EXPECT_TRUE(f->PnlBtnEdit->isVisible());
        EXPECT_FALSE(f->BtnAccionesEspeciales->isVisible()); // not the supervisor
        AlMostrarse<TFrmPsw>([&](TFrmPsw *p) {
            EXPECT_EQ(p->windowTitle(), QStringLiteral("Ingrese nuevo Usuario"));
            EXPECT_TRUE(p->EdUsuario->hasFocus());
            Escribir(p->EdUsuario, QStringLiteral("Nuevo.Usr"));
            QTest::keyClick(p->EdUsuario, Qt::Key_Return); // on to the password
            EXPECT_TRUE(p->EdPassW->hasFocus());
            Escribir(p->EdPassW, QStringLiteral("Clave7"));
            AlMostrarse<TFrmUsuariosPerfiles>([&](TFrmUsuariosPerfiles *s) {
                const auto items
                    = s->LstPerfiles->findItems(QStringLiteral("Vendedor"), Qt::MatchExactly);
                ASSERT_EQ(items.size(), 1);
                s->LstPerfiles->setCurrentItem(items.first());
                AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *pr) {
                    // Expectations inside a handler that never runs would pass unnoticed; the flag
                    // is checked at the end to prove that the properties form did open.
                    propiedades = true;
                    EXPECT_EQ(pr->EdUsuario->text(), QStringLiteral("nuevo.usr"));
                    EXPECT_EQ(pr->EdPassW->text(), QStringLiteral("********"));
                    EXPECT_TRUE(pr->PnlVendedor->isVisible()); // profile 50
                    // Cancelling here drops only edits of the properties. The user was already
                    // stored when this form opened, and the list finds it below.
                    QTest::mouseClick(pr->BtnCancelar, Qt::LeftButton);
                });
                QTest::keyClick(s->LstPerfiles, Qt::Key_F2);
            });
            QTest::keyClick(p->EdPassW, Qt::Key_Return); // accepts
        });
        QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
        // Moves the cursor of the list to the new row, which is the one whose id the call hands
        // back when the list is accepted.
        EXPECT_TRUE(f->LocalizarUsuario(QStringLiteral("nuevo.usr")));
        EXPECT_EQ(f->MyQUsr->fieldByName(QStringLiteral("Perfil")).asString(),
            QStringLiteral("Vendedor"));
        QTest::keyClick(f->DBGridUsuarios, Qt::Key_F2);
    });
    // Starts at 0 so that the id compared below can only have come from the call.
    qint32 id = 0;
    ASSERT_EQ(MostrarUsuariosABM(true, id), QMessageBox::Ok);
    EXPECT_TRUE(propiedades);
    EXPECT_EQ(guion.sinGuion(), 0);

    const qint32 nuevo = qint32(
        cantidad(QStringLiteral("SELECT Id_Usuario FROM Usuarios WHERE Usuario = 'nuevo.usr'")));
    ASSERT_GT(nuevo, 0);
    EXPECT_EQ(id, nuevo); // the row under the cursor
    EXPECT_EQ(perfilDe(nuevo), QStringLiteral("50"));
    const QString guardada = claveDe(nuevo);
    // Two separate checks: the stored text has the form of a hash, and the typed password does not
    // appear anywhere in it.
    EXPECT_TRUE(EsHashContrasenia(guardada)) << t(guardada);
    EXPECT_FALSE(guardada.contains(QStringLiteral("Clave7")));
    // The grants of profile 50: no permission limited to profile 40 or above it.
    EXPECT_GT(grants("UsuariosPermisos", nuevo), 0);
    EXPECT_FALSE(permisosDe(nuevo).contains(QStringLiteral("17")));
    EXPECT_FALSE(permisosDe(nuevo).contains(QStringLiteral("24")));
    // Linked to every active entity and branch.
    EXPECT_EQ(grants("UsuariosEntidades", nuevo), 2);
    EXPECT_EQ(grants("UsuariosSucursales", nuevo), 2);

    TRUsuario credenciales;
    // Capitals in the user name do not matter at log-in, the row holds nuevo.usr, while the next
    // lines show that they do in the password.
    credenciales.Usuario = QStringLiteral("Nuevo.Usr");
    credenciales.PassW = QStringLiteral("clave7");
    EXPECT_FALSE(ValidarLoginUsuario(credenciales, false)); // the password is case-sensitive
    credenciales.PassW = QStringLiteral("Clave7");
    ASSERT_TRUE(ValidarLoginUsuario(credenciales, false));
    // A successful log-in also loads the global current user, on which the entry checks of the
    // administration forms rely.
    EXPECT_EQ(UsuarioActual.IdUsuario, nuevo);
}

TEST_F(FrmUsuariosTest, NewUserRefusedForTakenOrEmptyNameAndWhenCancelled)
{
    crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"));
    // The last two arguments are profile and state. State 22 marks a deleted row, which remains in
    // the table.
    crearUsuario(QStringLiteral("viejo"), QStringLiteral("v1"), 20, 22); // deleted
    // Deleted rows are counted too, so the comparison after the loop notices an insertion in any
    // state.
    const int antes = cantidad(QStringLiteral("SELECT COUNT(*) FROM Usuarios"));

    struct Caso
    {
        const char *usuario;
        bool aceptar; // in the prompt
        const char *mensaje; // nullptr: none
    };
    // The three ways to end without a user: a name already in use, an empty name, and a prompt
    // that is cancelled, which must stay silent.
    const Caso casos[] = {
        { "ANA", true, "Ya existe el Usuario ana" }, // capitals typed come in lower case
        { "", true, "Debe ingresar el nombre del Usuario." },
        { "otro", false, nullptr },
    };
    for (const Caso &c : casos) {
        MsjGuion guion;
        AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
            AlMostrarse<TFrmPsw>([&](TFrmPsw *p) {
                Escribir(p->EdUsuario, QString::fromLatin1(c.usuario));
                Escribir(p->EdPassW, QStringLiteral("x1"));
                QTest::mouseClick(c.aceptar ? p->BtnAceptar : p->BtnCancelar, Qt::LeftButton);
            });
            QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
            // The list is still open after the refusal and has to be closed, or the call below
            // would not return. Escape is why it gives Cancel.
            QTest::keyClick(f, Qt::Key_Escape);
        });
        qint32 id = 0;
        EXPECT_EQ(MostrarUsuariosABM(true, id), QMessageBox::Cancel);
        // The whole list of messages is compared, so a second message after the expected one would
        // fail as well.
        if (c.mensaje)
            EXPECT_EQ(guion.textos(), QStringList { QString::fromUtf8(c.mensaje) }) << c.usuario;
        else
            EXPECT_TRUE(guion.textos().isEmpty()) << c.usuario;
    }
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Usuarios")), antes);

    // The name of a deleted user is free again.
    TRUsuario u;
    // The deleted row with this name does not block the new one, unlike the row of ana above,
    // which is not deleted.
    u.Usuario = QStringLiteral("viejo");
    u.PassW = QStringLiteral("n1");
    u.IdPerfil = 30;
    EXPECT_EQ(AltaUsuario(u), TResultadoAltaUsuario::Creado);
    // The creation fills in the new id, used here to read the grants. Profile 30 receives
    // permission 17, which profile 50 does not.
    EXPECT_TRUE(permisosDe(u.IdUsuario).contains(QStringLiteral("17")));
}

TEST_F(FrmUsuariosTest, PropertiesAreStoredOnAcceptAndDroppedOnCancel)
{
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("Vieja1"));
    // Kept to compare text with text: after a cancel the column must hold the very same hash, not
    // merely one that accepts the same password.
    const QString claveVieja = claveDe(ana);

    // Cancel: nothing of the row is written, the new password neither.
    {
        MsjGuion guion;
        AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
            // There is nothing to store yet. The button is enabled once something in the form has
            // changed.
            EXPECT_FALSE(f->BtnAceptar->isEnabled());
            f->EdNombre->setFocus();
            f->EdNombre->selectAll();
            Escribir(f->EdNombre, QStringLiteral("otro nombre"));
            AlMostrarse<TFrmPsw>([&](TFrmPsw *p) {
                // Only the password is asked here, since the user name is not being changed.
                EXPECT_FALSE(p->EdUsuario->isVisible());
                Escribir(p->EdPassW, QStringLiteral("Nueva2"));
                QTest::keyClick(p->EdPassW, Qt::Key_Return);
            });
            QTest::mouseClick(f->BtnCambiarPassW, Qt::LeftButton);
            EXPECT_TRUE(f->BtnAceptar->isEnabled());
            // The box shows the same eight asterisks before and after the change, so neither the
            // password nor its length can be read from it.
            EXPECT_EQ(f->EdPassW->text(), QStringLiteral("********"));
            QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
        });
        EXPECT_EQ(MostrarPropiedadesUsuario(ana), QMessageBox::Cancel);
        EXPECT_EQ(
            valor(QStringLiteral("SELECT Nombre FROM Usuarios WHERE Id_Usuario = %1").arg(ana))
                .toString(),
            QStringLiteral("ana"));
        EXPECT_EQ(claveDe(ana), claveVieja);
    }

    // Accept: name with its first letter in capitals, the filters, and the password hashed.
    {
        MsjGuion guion;
        AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
            // The seller panel belongs to profile 50, as the new user test shows.
            EXPECT_FALSE(f->PnlVendedor->isVisible()); // profile 20
            f->EdNombre->setFocus();
            f->EdNombre->selectAll();
            Escribir(f->EdNombre, QStringLiteral("ana pérez"));
            // The capital is set when the box loses the focus. Only the first letter changes, so
            // ana pérez becomes Ana pérez and not Ana Pérez.
            QTest::keyClick(f->EdNombre, Qt::Key_Tab);
            EXPECT_EQ(f->EdNombre->text(), QStringLiteral("Ana pérez"));
            EXPECT_TRUE(f->ChkFiltraSisXEntActiva->isChecked());
            // The box starts checked, so one click turns the filter off. It is stored by the F2
            // below, together with the name and the password.
            QTest::mouseClick(f->ChkFiltraSisXEntActiva, Qt::LeftButton);
            AlMostrarse<TFrmPsw>([&](TFrmPsw *p) {
                Escribir(p->EdPassW, QStringLiteral("Nueva2"));
                QTest::keyClick(p->EdPassW, Qt::Key_F2);
            });
            QTest::mouseClick(f->BtnCambiarPassW, Qt::LeftButton);
            // F2 stores the row and leaves the form open.
            QTest::keyClick(f->EdNombre, Qt::Key_F2);
            EXPECT_TRUE(f->isVisible());
            // After the store nothing is pending, so the button goes back to disabled although the
            // form is still open.
            EXPECT_FALSE(f->BtnAceptar->isEnabled());
            EXPECT_EQ(
                valor(QStringLiteral("SELECT Nombre FROM Usuarios WHERE Id_Usuario = %1").arg(ana))
                    .toString(),
                QStringLiteral("Ana pérez"));
            // The new password waits in the form until the row is stored. It is checked with the
            // verifying function because the column holds a hash and not the text.
            EXPECT_TRUE(VerificarContrasenia(QStringLiteral("Nueva2"), claveDe(ana)));
            // A second change after the F2 enables the button again, and the accept that follows
            // has to store it on top of the first one.
            QTest::mouseClick(f->ChkFiltraSisXSucActiva, Qt::LeftButton);
            QTest::mouseClick(f->BtnAceptar, Qt::LeftButton);
        });
        EXPECT_EQ(MostrarPropiedadesUsuario(ana), QMessageBox::Ok);
    }
    TRUsuario u;
    // The row is read afresh, so one filter proves the store made by F2 and the other the store
    // made by the accept button.
    ASSERT_TRUE(CargarUsuario(ana, u));
    EXPECT_EQ(u.Nombre, QStringLiteral("Ana pérez"));
    EXPECT_FALSE(u.FiltraSisXEntActiva);
    EXPECT_FALSE(u.FiltraSisXSucActiva);
    EXPECT_TRUE(EsHashContrasenia(u.PassW));
    EXPECT_TRUE(VerificarContrasenia(QStringLiteral("Nueva2"), u.PassW));
    TRUsuario credenciales;
    credenciales.Usuario = QStringLiteral("ana");
    credenciales.PassW = QStringLiteral("Vieja1");
    // The old password must stop working, which shows that it was replaced and not just joined by
    // the new one.
    EXPECT_FALSE(ValidarLoginUsuario(credenciales, false));
    credenciales.PassW = QStringLiteral("Nueva2");
    EXPECT_TRUE(ValidarLoginUsuario(credenciales, false));
}

TEST_F(FrmUsuariosTest, ProfileChangeYesReplacesGrantsNoWritesTheProfileBack)
{
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    // The profile comes first and the user second. This writes the grants of profile 20, so there
    // is something to lose when the profile changes.
    ASSERT_TRUE(SetPerfilUsuario(20, ana));
    // A value of its own marks this grant. If the answer No deleted the grants and wrote them
    // again, the ids would match but this mark would be gone.
    exec(QStringLiteral("UPDATE UsuariosPermisos SET Valor = 'propio' WHERE Id_Usuario = %1 AND "
                        "Id_Permiso = 17")
             .arg(ana));
    // The set of permissions before the question, compared as a whole after the answer No.
    const QStringList permisos20 = permisosDe(ana);
    ASSERT_TRUE(permisos20.contains(QStringLiteral("17")));
    const QString pregunta = QStringLiteral(
        "Ha cambiado de perfil, esto elimina Permisos y Acciones ya establecidos, "
        "\rreemplazandolos por los Permisos y Acciones correspondientes al nuevo Perfil. "
        "Continua?");

    // No, then Cancel: the profile and the grants are as they were.
    {
        MsjGuion guion;
        // The answer is prepared before the form opens, because the question comes up while the
        // handler is still inside the helper that changes the profile.
        guion.responderNo();
        AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
            elegirPerfil(f, QStringLiteral("Vendedor"));
            ASSERT_EQ(guion.textos(), QStringList { pregunta });
            // The answer No puts the list back on the stored profile, so the form does not go on
            // showing one that was refused.
            EXPECT_EQ(f->LstPerfil->currentItem()->text(), QStringLiteral("Operador Clase A"));
            EXPECT_FALSE(f->PnlVendedor->isVisible());
            // The profile a later change is compared with. It stays at 20 here, and moves to 50
            // when the answer is Yes.
            EXPECT_EQ(f->IdPerfilOri, 20);
            QTest::keyClick(f, Qt::Key_Escape);
        });
        MostrarPropiedadesUsuario(ana);
        EXPECT_EQ(perfilDe(ana), QStringLiteral("20"));
        EXPECT_EQ(permisosDe(ana), permisos20);
        // Besides the permission being there, its row is still active, in state 20, and still
        // holds the mark set at the start.
        EXPECT_EQ(valor(QStringLiteral("SELECT Valor FROM UsuariosPermisos WHERE Id_Usuario = %1 "
                                       "AND Id_Permiso = 17 AND Estado = 20")
                            .arg(ana))
                      .toString(),
            QStringLiteral("propio"));
    }

    // Yes: stored at once with the grants of the new profile, even if the form is cancelled.
    {
        MsjGuion guion;
        guion.responderSi();
        AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
            elegirPerfil(f, QStringLiteral("Vendedor"));
            EXPECT_EQ(guion.textos(), QStringList { pregunta });
            EXPECT_TRUE(f->PnlVendedor->isVisible());
            // The new profile becomes the one to compare with, which is why leaving the list again
            // below raises no second question.
            EXPECT_EQ(f->IdPerfilOri, 50);
            // Leaving the box again without a change asks nothing.
            f->LstPerfil->setFocus();
            f->EdNombre->setFocus();
            EXPECT_EQ(guion.pedidos().size(), 1u);
            QTest::mouseClick(f->BtnCancelar, Qt::LeftButton);
        });
        MostrarPropiedadesUsuario(ana);
    }
    // Read after the form was cancelled: the change was committed with the answer, and the cancel
    // does not take it back.
    EXPECT_EQ(perfilDe(ana), QStringLiteral("50"));
    EXPECT_FALSE(permisosDe(ana).contains(QStringLiteral("17")));
    // The revoked grant is not removed from the table: its row stays, moved to state 22, and there
    // is exactly one of it.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Id_Permiso = 17 AND Estado = 22")
                           .arg(ana)),
        1);
}

TEST_F(FrmUsuariosTest, EntityBranchAndPointOfSaleLinks)
{
    // Linked from the start to both entities and both branches, which the counts of two below rely
    // on.
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"));
    // The test data needs a point of sale of entity 5. Its number and description make up the text
    // the grid shows for it.
    exec("INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) "
         "VALUES (7, 5, '0007', 'Mostrador', 20)");
    qint64 entidadElegida = 30712345678123;
    qint16 sucursalElegida = 0;
    // Stands in for the dialog that chooses entity and branch. It takes the two variables by
    // reference and answers Ok with no branch, so the add button gets the entity set above.
    ServiciosEntidades().SeleccionarEntidadSucursal.provide([&](qint64 &e, qint16 &su) {
        e = entidadElegida;
        su = sucursalElegida;
        return QMessageBox::Ok;
    });
    // Setting a picker gives back the one that was there, which is kept to be restored at the end.
    // The check inside makes sure that the form asks for points of sale of the entity selected.
    const auto ptoVtaPrevio = FijarSeleccionarPtoVtaUsuario([](qint64 entidad, qint64 &pv) {
        EXPECT_EQ(entidad, 5);
        pv = 7;
        return QMessageBox::Ok;
    });

    MsjGuion guion;
    AlMostrarse<TFrmUsuariosPropiedades>([&](TFrmUsuariosPropiedades *f) {
        // Both active entities; the branches shown are those of the entity selected.
        ASSERT_EQ(f->MyQEnt->recordCount(), 2);
        ASSERT_TRUE(f->MyQEnt->locate(QStringLiteral("Id_Entidad"), 5));
        EXPECT_EQ(f->MyQSuc->recordCount(), 2);
        // Moving to the other entity reloads the branches. That entity has none, so the count
        // drops from 2 to 0.
        clicFila(f->DBGridEntidades, filaDe(f->MyQEnt, "Id_Entidad", 30712345678123LL));
        EXPECT_EQ(f->MyQSuc->recordCount(), 0);

        // The same entity twice: two rows; removing it marks both.
        QTest::mouseClick(f->BtnAgregarEntidad, Qt::LeftButton);
        // Adding asks nothing and does not look for an existing link, so the same entity now
        // stands twice: two rows plus the repeated one.
        EXPECT_EQ(f->MyQEnt->recordCount(), 3);
        guion.responderSi();
        // Selects one of the two equal rows. The removal works by entity and not by row, so the
        // count goes from 3 to 1.
        clicFila(f->DBGridEntidades, filaDe(f->MyQEnt, "Id_Entidad", 30712345678123LL));
        QTest::mouseClick(f->BtnEliminaEntidad, Qt::LeftButton);
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("Desea eliminar la asignación de la Entidad Grande SA ?"));
        EXPECT_EQ(f->MyQEnt->recordCount(), 1);

        // On entity 5: a branch removed (asked), a point of sale denied and freed again.
        ASSERT_EQ(f->MyQEnt->fieldByName(QStringLiteral("Id_Entidad")).asInteger(), 5);
        ASSERT_TRUE(f->MyQSuc->locate(QStringLiteral("Id_Sucursal"), 2));
        // The answer No has to leave both branches; only the Yes that follows takes one away.
        guion.responderNo();
        QTest::mouseClick(f->BtnEliminaSucursal, Qt::LeftButton);
        EXPECT_EQ(f->MyQSuc->recordCount(), 2);
        guion.responderSi();
        QTest::mouseClick(f->BtnEliminaSucursal, Qt::LeftButton);
        EXPECT_EQ(f->MyQSuc->recordCount(), 1);

        QTest::mouseClick(f->BtnAgregarPtoVta, Qt::LeftButton);
        ASSERT_EQ(f->MyQPVDen->recordCount(), 1);
        // The column is put together from the number and the description of the point of sale
        // inserted at the start.
        EXPECT_EQ(f->MyQPVDen->fieldByName(QStringLiteral("PtoVta")).asString(),
            QStringLiteral("0007 - Mostrador"));
        guion.responderSi();
        QTest::mouseClick(f->BtnEliminaPtoVta, Qt::LeftButton);
        EXPECT_EQ(guion.ultimo().texto,
            QStringLiteral("Desea eliminar la asignación del Punto de Venta denegado 0007 - "
                           "Mostrador ?"));
        EXPECT_EQ(f->MyQPVDen->recordCount(), 0);
        // An empty grid shows a label of its own in place of rows, found here by its object name.
        // The branch grid still has one row, so its label stays hidden.
        auto *sinDatos
            = f->DBGridPtosVta->findChild<QLabel *>(QStringLiteral("DBGridPtosVtaSinDatos"));
        ASSERT_NE(sinDatos, nullptr);
        EXPECT_TRUE(sinDatos->isVisible());
        EXPECT_FALSE(f->DBGridSucursales->findChild<QLabel *>()->isVisible());

        // Without a seller picker the button says so and changes nothing.
        const auto vendedorPrevio = FijarSeleccionarVendedorUsuario({});
        QTest::mouseClick(f->BtnBuscarVendedor, Qt::LeftButton);
        // The picker is put back right after the click, before the checks, so that a failed one
        // cannot leave it empty for other tests.
        FijarSeleccionarVendedorUsuario(vendedorPrevio);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Disponible próximamente."));
        // Adding and removing links does not count as a pending change of the row, so there is
        // nothing to accept even after all of the above.
        EXPECT_FALSE(f->BtnAceptar->isEnabled());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    MostrarPropiedadesUsuario(ana);
    // The picker is global and its replacement holds expectations of this test, so it must not
    // outlive it.
    FijarSeleccionarPtoVtaUsuario(ptoVtaPrevio);

    // Links were written at once, whatever closed the form.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosEntidades WHERE Id_Usuario = "
                                      "%1 AND Id_Entidad = 30712345678123 AND Estado = 22")
                           .arg(ana)),
        2);
    // One of the two branch links is left, the one not removed in the form.
    EXPECT_EQ(grants("UsuariosSucursales", ana), 1);
    // The denial that was lifted stays as a row in state 22, as the entity links do.
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosPuntosDeVentasDenegados "
                                      "WHERE Id_Usuario = %1 AND Estado = 22")
                           .arg(ana)),
        1);
}

TEST_F(FrmUsuariosTest, DeletionByStateAndTheSupervisorRow)
{
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"));
    // Gives ana real grants, otherwise the zero counts after the deletion would prove nothing.
    ASSERT_TRUE(SetPerfilUsuario(20, ana));
    // Two names that differ only in the capital. Just the lower case one is the protected account,
    // so the pair shows that the check compares case.
    crearUsuario(QStringLiteral("supervisor"), QStringLiteral("s1"));
    crearUsuario(QStringLiteral("Supervisor"), QStringLiteral("s2"));
    // State 3 is listed and state 22 is not: the list leaves out the deleted users, not every user
    // out of the ordinary state.
    crearUsuario(QStringLiteral("anulado"), QStringLiteral("n1"), 20, 3);
    crearUsuario(QStringLiteral("borrado"), QStringLiteral("b1"), 20, 22);

    MsjGuion guion;
    AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
        EXPECT_FALSE(f->LocalizarUsuario(QStringLiteral("borrado")));
        EXPECT_TRUE(f->LocalizarUsuario(QStringLiteral("anulado")));
        // Locate ignores nothing of the case: "supervisor" is exactly that row.
        ASSERT_TRUE(f->MyQUsr->locate(QStringLiteral("Usuario"), QStringLiteral("supervisor")));
        // The button follows the row under the cursor: it is off on the protected account and on
        // again at the next row.
        EXPECT_FALSE(f->BtnEliminar->isEnabled());
        ASSERT_TRUE(f->MyQUsr->locate(QStringLiteral("Usuario"), QStringLiteral("Supervisor")));
        EXPECT_TRUE(f->BtnEliminar->isEnabled());

        ASSERT_TRUE(f->LocalizarUsuario(QStringLiteral("ana")));
        guion.responderNo();
        QTest::mouseClick(f->BtnEliminar, Qt::LeftButton);
        EXPECT_EQ(guion.ultimo().texto, QStringLiteral("Seguro de eliminar al usuario : ana"));
        // After the answer No the user must still be in the list, which also puts the cursor back
        // on it for the second try.
        EXPECT_TRUE(f->LocalizarUsuario(QStringLiteral("ana")));
        guion.responderSi();
        QTest::mouseClick(f->BtnEliminar, Qt::LeftButton);
        EXPECT_FALSE(f->LocalizarUsuario(QStringLiteral("ana")));
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint32 id = 0;
    MostrarUsuariosABM(true, id);

    // The user leaves the list but not the table: the row is only moved to state 22.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT Estado FROM Usuarios WHERE Id_Usuario = %1").arg(ana)).toInt(),
        22);
    // The deletion revokes permissions, actions and branches along with the user, and these counts
    // take in only what is still granted.
    EXPECT_EQ(grants("UsuariosPermisos", ana), 0);
    EXPECT_EQ(grants("UsuariosALists", ana), 0);
    EXPECT_EQ(grants("UsuariosSucursales", ana), 0);
    EXPECT_EQ(grants("UsuariosEntidades", ana), 2); // entity links stay
    // The function refuses the account too when called directly, so the protection does not rest
    // on the disabled button. BINARY makes the comparison exact, since a case-insensitive
    // collation could match the other name as well.
    EXPECT_FALSE(EliminarUsuario(
        qint32(cantidad("SELECT Id_Usuario FROM Usuarios WHERE BINARY Usuario = 'supervisor'")),
        QStringLiteral("supervisor")));
}

TEST_F(FrmUsuariosTest, PickModeGivesTheRowUnderTheCursorWhicheverButton)
{
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"));
    crearUsuario(QStringLiteral("beto"), QStringLiteral("b1"));
    // The filter row hides what does not match, by name or profile.
    AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
        EXPECT_EQ(f->EdFiltro->placeholderText(),
            QStringLiteral("Haga click aquí para determinar filtro"));
        // Typed in capitals and incomplete, it still keeps beto: the filter ignores case and
        // accepts part of a name.
        Escribir(f->EdFiltro, QStringLiteral("BET"));
        EXPECT_TRUE(
            f->DBGridUsuarios->isRowHidden(filaDe(f->MyQUsr, "Usuario", QStringLiteral("ana"))));
        EXPECT_FALSE(
            f->DBGridUsuarios->isRowHidden(filaDe(f->MyQUsr, "Usuario", QStringLiteral("beto"))));
        f->EdFiltro->clear();
        // No user name shown here has this text. It matches the profile of jefe, so the filter
        // looks at that column as well.
        Escribir(f->EdFiltro, QStringLiteral("administ"));
        EXPECT_FALSE(
            f->DBGridUsuarios->isRowHidden(filaDe(f->MyQUsr, "Usuario", QStringLiteral("jefe"))));
        EXPECT_TRUE(
            f->DBGridUsuarios->isRowHidden(filaDe(f->MyQUsr, "Usuario", QStringLiteral("beto"))));
        QTest::keyClick(f->EdFiltro, Qt::Key_Escape);
    });
    qint32 id = 0;
    MostrarUsuariosABM(false, id);
    // Once closed with Escape and once with F2. The result differs, but the id of the row is given
    // in both cases, so a caller has to look at the result and not at the id.
    for (const bool aceptar : { false, true }) {
        AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
            // Pick mode is the same form without its editing buttons.
            EXPECT_FALSE(f->PnlBtnEdit->isVisible());
            clicFila(f->DBGridUsuarios, filaDe(f->MyQUsr, "Usuario", QStringLiteral("ana")));
            QTest::keyClick(f->DBGridUsuarios, aceptar ? Qt::Key_F2 : Qt::Key_Escape);
        });
        qint32 id = 0;
        EXPECT_EQ(MostrarUsuariosABM(false, id), aceptar ? QMessageBox::Ok : QMessageBox::Cancel);
        EXPECT_EQ(id, ana);
    }
}

TEST_F(FrmUsuariosTest, PromptTakesOnlyWhatANameMayHoldAndEveryPasswordCharacter)
{
    struct Caso
    {
        const char *usuario; // typed
        const char *clave;
        bool conUsuario;
        const char *usuarioEsperado;
        const char *claveEsperada;
    };
    // In the user name, capitals become lower case and the space, the comma and the exclamation
    // mark are dropped, while the at sign and the points stay. The password keeps its spaces,
    // hyphens and underscores and is limited only in length.
    const Caso casos[] = {
        { "Juan Perez,1", "ab c-d_e9", true, "juanperez1", "ab c-d_e9" },
        { "mail@dom.com.ar!", "X", true, "mail@dom.com.ar", "X" },
        // 45 characters: only 40 fit.
        { "", "abcdefghijabcdefghijabcdefghijabcdefghijabcde", false, "",
            "abcdefghijabcdefghijabcdefghijabcdefghij" },
    };
    for (const Caso &c : casos) {
        AlMostrarse<TFrmPsw>([&](TFrmPsw *p) {
            // When no user is asked for, its panel is hidden and the focus starts in the password,
            // the first box that can be typed into.
            EXPECT_EQ(p->PnlUsr->isVisible(), c.conUsuario);
            EXPECT_TRUE((c.conUsuario ? p->EdUsuario : p->EdPassW)->hasFocus());
            if (c.conUsuario)
                Escribir(p->EdUsuario, QString::fromLatin1(c.usuario));
            Escribir(p->EdPassW, QString::fromLatin1(c.clave));
            // Cancelled: the texts come back all the same.
            QTest::keyClick(p->EdPassW, Qt::Key_Escape);
        });
        QString usuario, clave;
        EXPECT_EQ(PedirUsuarioClave(QStringLiteral("Credenciales"), c.conUsuario, usuario, clave),
            QMessageBox::Cancel);
        EXPECT_EQ(usuario, QString::fromLatin1(c.usuarioEsperado)) << c.usuario;
        EXPECT_EQ(clave, QString::fromLatin1(c.claveEsperada)) << c.clave;
    }
    // The caller's texts fill the boxes.
    AlMostrarse<TFrmPsw>([](TFrmPsw *p) {
        EXPECT_EQ(p->EdUsuario->text(), QStringLiteral("pepe"));
        QTest::keyClick(p->EdUsuario, Qt::Key_F2);
    });
    // The password is not touched in the prompt, so accepting must return the caller's own text
    // and not an empty one.
    QString usuario = QStringLiteral("pepe"), clave = QStringLiteral("Previa1");
    EXPECT_EQ(
        PedirUsuarioClave(QStringLiteral("Credenciales"), true, usuario, clave), QMessageBox::Ok);
    EXPECT_EQ(clave, QStringLiteral("Previa1"));
}

TEST_F(FrmUsuariosTest, EntryChecksRefuseACallerWithoutProfileOrPermission)
{
    // Each caller fails just one check. The first has his grants but profile 20, which is not
    // enough; the second has profile 1 but loses permission 24 in the update below.
    const qint32 ana = crearUsuario(QStringLiteral("ana"), QStringLiteral("a1"), 20);
    ASSERT_TRUE(SetPerfilUsuario(20, ana));
    const qint32 jefe2 = crearUsuario(QStringLiteral("jefe2"), QStringLiteral("j2"), 1);
    ASSERT_TRUE(SetPerfilUsuario(1, jefe2));
    exec(QStringLiteral("UPDATE UsuariosPermisos SET Estado = 22 WHERE Id_Usuario = %1 AND "
                        "Id_Permiso = 24")
             .arg(jefe2));

    struct Caso
    {
        qint32 llamador;
        const char *mensaje;
    };
    const Caso casos[] = {
        { ana, "El Usuario \"ana\" no posee el perfil para realizar esta operación." },
        { jefe2, "El Usuario \"jefe2\" no posee permisos para realizar esta operación." },
    };
    for (const Caso &c : casos) {
        // The entry checks look at the global current user, so loading a row into it is enough to
        // act as that caller.
        ASSERT_TRUE(CargarUsuario(c.llamador, UsuarioActual));
        admprueba::SinDialogos sinDialogos;
        MsjGuion guion;
        // Starts with a value other than 0 to show that a refused call clears the id and does not
        // leave the caller's old one.
        qint32 id = 77;
        EXPECT_EQ(MostrarUsuariosABM(true, id), QMessageBox::Cancel);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(MostrarUsuariosABM(false, id), QMessageBox::Cancel);
        EXPECT_EQ(MostrarPropiedadesUsuario(ana), QMessageBox::Cancel);
        MostrarPermisosUsuario(ana);
        MostrarAccionesUsuario(ana);
        MostrarAccionesEspecialesUsuario(ana);
        // Six entry points were called, and each must refuse with the same message, once. A
        // missing check would shorten the list.
        EXPECT_EQ(guion.textos(), QStringList(6, QString::fromUtf8(c.mensaje)));
    }

    // The supervisor account passes, also without an application user, and sees the special
    // actions button.
    FijarEsSupervisor([] { return true; });
    // Empties the current user, so that neither its profile nor its permissions can be what lets
    // the call through.
    LimpiarRegistroUsuario(UsuarioActual);
    AlMostrarse<TFrmUsuariosABM>([](TFrmUsuariosABM *f) {
        EXPECT_TRUE(f->BtnAccionesEspeciales->isVisible());
        QTest::keyClick(f, Qt::Key_Escape);
    });
    qint32 id = 0;
    EXPECT_EQ(MostrarUsuariosABM(true, id), QMessageBox::Cancel);
    // Closed with Escape, the list still gives the id of the row under the cursor, so a value
    // other than 0 shows that it really opened with rows.
    EXPECT_NE(id, 0);
}

TEST_F(FrmUsuariosTest, ListThatCannotBeReadIsRefusedWithTheAdministrativeMessage)
{
    // With the table renamed the query of the list fails on the server, which is the failure this
    // test needs without touching the connection.
    exec(QStringLiteral("ALTER TABLE Usuarios RENAME TO UsuariosAparte"));
    // The entry checks need the caller's row: the supervisor passes them without it.
    FijarEsSupervisor([] { return true; });
    admprueba::SinDialogos sinDialogos;
    MsjGuion guion;
    qint32 id = 0;
    EXPECT_EQ(MostrarUsuariosABM(true, id), QMessageBox::Cancel);
    EXPECT_EQ(guion.textos(),
        QStringList { QStringLiteral(
            "No posee los Privilegios Administrativos para realizar esta función.") });
    // The name is put back so that whatever uses the database next finds the table again.
    exec(QStringLiteral("ALTER TABLE UsuariosAparte RENAME TO Usuarios"));
}

TEST_F(FrmUsuariosTest, ANewUserWhoseGrantsFailIsNotStoredAtAll)
{
    const QString usuarios = QStringLiteral("SELECT COUNT(*) FROM Usuarios");
    // Adds up the rows of three tables into one number, enough to notice a link or a grant left
    // behind in any of them.
    const QString links = QStringLiteral("SELECT (SELECT COUNT(*) FROM UsuariosEntidades) + "
                                         "(SELECT COUNT(*) FROM UsuariosSucursales) + "
                                         "(SELECT COUNT(*) FROM UsuariosPermisos)");
    const int antes = cantidad(usuarios);
    const int linksAntes = cantidad(links);
    // The grants of the profile cannot be written: the server refuses them after the user and
    // its links were.
    exec("CREATE TRIGGER TrgPruebaSinPermisos BEFORE INSERT ON UsuariosPermisos FOR EACH ROW "
         "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'sin permisos'");
    {
        // The script lives only in this block, so the messages compared belong to the failed
        // attempt and not to the direct creation further down.
        MsjGuion guion;
        AlMostrarse<TFrmUsuariosABM>([&](TFrmUsuariosABM *f) {
            AlMostrarse<TFrmPsw>([&](TFrmPsw *p) {
                Escribir(p->EdUsuario, QStringLiteral("sinpermisos"));
                Escribir(p->EdPassW, QStringLiteral("Clave7"));
                AlMostrarse<TFrmUsuariosPerfiles>([&](TFrmUsuariosPerfiles *s) {
                    const auto items
                        = s->LstPerfiles->findItems(QStringLiteral("Vendedor"), Qt::MatchExactly);
                    ASSERT_EQ(items.size(), 1);
                    s->LstPerfiles->setCurrentItem(items.first());
                    QTest::keyClick(s->LstPerfiles, Qt::Key_F2);
                });
                QTest::keyClick(p->EdPassW, Qt::Key_Return);
            });
            QTest::mouseClick(f->BtnNuevo, Qt::LeftButton);
            // The failure comes back to the list, which remains open and has to be closed for the
            // call below to return.
            QTest::keyClick(f, Qt::Key_Escape);
        });
        qint32 id = 0;
        MostrarUsuariosABM(true, id);
        EXPECT_EQ(guion.textos(),
            QStringList { QStringLiteral(
                "No se pudieron asignar al Usuario los permisos de su perfil.") });
    }
    // The insertion of the user had succeeded before the trigger fired, so an equal count means
    // that it was undone and not that it never happened.
    EXPECT_EQ(cantidad(usuarios), antes);
    EXPECT_EQ(cantidad(links), linksAntes);
    // Depth 0 means that no unit of work is left open on the connection. One left behind would
    // take in the statements that follow.
    EXPECT_EQ(platform::UnitOfWork::depth(DtMod->MyConnection->sqlDatabase()), 0);

    // Without the fault the same user is created whole.
    exec("DROP TRIGGER TrgPruebaSinPermisos");
    // The same name, password and profile as in the failed attempt. It would be refused as taken
    // if that attempt had left its user in the table.
    TRUsuario u;
    u.Usuario = QStringLiteral("sinpermisos");
    u.PassW = QStringLiteral("Clave7");
    u.IdPerfil = 50;
    ASSERT_EQ(AltaUsuario(u), TResultadoAltaUsuario::Creado);
    EXPECT_EQ(cantidad(usuarios), antes + 1);
    EXPECT_GT(cantidad(links), linksAntes);
    // The name is checked under the same lock: a second one is refused.
    TRUsuario otro = u;
    EXPECT_EQ(AltaUsuario(otro), TResultadoAltaUsuario::Existente);
    // The refused second creation adds no row: the count is still one above the start.
    EXPECT_EQ(cantidad(usuarios), antes + 1);
}
