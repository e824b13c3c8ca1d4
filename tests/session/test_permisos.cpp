// Permissions: profile defaults, numbered permissions and profiles, the action grants applied to
// a form's actions, the confirmation by a user of a profile, and the user-scoped row filter.

#include "tests/session/usuarios_prueba.h"

#include "foundation/dtmodescalares.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "tests/support/msjguion.h"

#include <QAction>
#include <QWidget>

namespace {

// Two helpers are added to the user fixture: one logs a user in, the other reads the stored
// permission numbers back as text. The tests share the global UsuarioActual, which a login fills
// and which the permission checks, the confirmation and the row filter work with, so a test has to
// log in before it calls those.
class PermisosTest : public UsuariosTest
{
protected:
    // Logs the user in as the program does.
    void entrar(const QString &nombre, const QString &clave)
    {
        TRUsuario cred;
        cred.Usuario = nombre;
        cred.PassW = clave;
        // A failed ASSERT leaves only this helper, not the test that called it. After a refused
        // login the test runs on without its user, so later failures may only be a consequence of
        // this one.
        ASSERT_TRUE(ValidarLoginUsuario(cred, false)) << nombre.toStdString();
    }
    // Reads one state at a time: 20 gives the permissions in force, 22 those a later profile has
    // replaced. The result is one text such as "1,2,3" in the order of the query, the same form
    // that lista() builds, so the two can be compared directly.
    QString permisosDe(qint32 id, int estado = 20)
    {
        return columna(QStringLiteral("SELECT Id_Permiso FROM UsuariosPermisos WHERE Id_Usuario = "
                                      "%1 AND Estado = %2 ORDER BY Id_Permiso")
                           .arg(id)
                           .arg(estado))
            .join(u',');
    }
};

// Both ends are included and the numbers in sin are skipped: lista(1, 5, { 3 }) gives "1,2,4,5". A
// range whose start is above its end gives an empty text.
QString lista(int desde, int hasta, std::initializer_list<int> sin = {})
{
    QStringList r;
    for (int i = desde; i <= hasta; ++i)
        if (std::find(sin.begin(), sin.end(), i) == sin.end())
            r << QString::number(i);
    return r.join(u',');
}

} // namespace

// A lower profile number means wider rights. The action rows granted are those whose Id_Perfil is
// equal to or above the profile, so profile 50 gets rows marked 50 or 70 but not rows marked 1 or
// 20. The numbered permissions shrink the same way: 24 is lost from profile 20 on, 17 and 19 from
// profile 50 on.
TEST_F(PermisosTest, AProfileGrantsTheCatalogueRowsUpToItsNumber)
{
    struct Caso
    {
        quint8 perfil;
        QString permisos;
    };
    // Profiles 20 and 40 expect the same list, and so do 50 and 70: the numbered permissions
    // change at some profiles only, not at each step.
    const Caso casos[] = {
        { 1, lista(1, 29) },
        { 20, lista(1, 29, { 24 }) },
        { 40, lista(1, 29, { 24 }) },
        { 50, lista(1, 29, { 17, 19, 24 }) },
        { 70, lista(1, 29, { 17, 19, 24 }) },
    };
    for (const Caso &c : casos) {
        // One user per profile keeps the counts apart, since the queries below select by
        // Id_Usuario. The name is used again further down, where the copied Usuario column is
        // compared with 'perfil' plus the number.
        const qint32 id
            = crearUsuario(QStringLiteral("perfil%1").arg(c.perfil), QStringLiteral("x"), c.perfil);
        ASSERT_TRUE(SetPerfilUsuario(c.perfil, id));
        EXPECT_EQ(t(permisosDe(id)), t(c.permisos)) << int(c.perfil);
        // The expected number is counted in the catalogue itself, so a new active catalogue row
        // needs no change here. The left side also asks for Activo: a grant that was created but
        // switched off makes the counts differ.
        EXPECT_EQ(
            cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosALists WHERE Id_Usuario = %1 "
                                    "AND Estado = 20 AND Activo")
                         .arg(id)),
            cantidad(QStringLiteral("SELECT COUNT(*) FROM kztables.ActionsLists WHERE Estado = 20 "
                                    "AND Id_Perfil >= %1")
                         .arg(c.perfil)))
            << int(c.perfil);
        // The name and the action name travel with each grant.
        EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosALists A JOIN "
                                          "kztables.ActionsLists C USING (Id_AList) WHERE "
                                          "A.Id_Usuario = %1 AND (A.Usuario <> 'perfil%2' OR "
                                          "BINARY A.ActionListName <> BINARY C.ActionListName)")
                               .arg(id)
                               .arg(c.perfil)),
            0);
    }
    // Profile 20 misses the actions reserved to the administrator.
    const qint32 op = cantidad("SELECT Id_Usuario FROM Usuarios WHERE Usuario = 'perfil20'");
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosALists WHERE Id_Usuario = %1 "
                                      "AND ActionListName = 'ActDatosCambiarEntidadSucursal'")
                           .arg(op)),
        0);
    // User id 0 is refused with false, even with a profile that was accepted above.
    EXPECT_FALSE(SetPerfilUsuario(20, 0));
}

TEST_F(PermisosTest, GivingAProfileAgainReplacesTheGrantsButKeepsTheSpecialOnes)
{
    const qint32 id = crearUsuario(QStringLiteral("rehacer"), QStringLiteral("x"), 20);
    // The user was created with profile 20 but is given the grants of profile 1. The argument
    // decides, not the profile in the user's record, which is why permission 24 turns up among the
    // replaced rows below.
    ASSERT_TRUE(SetPerfilUsuario(1, id));
    // Number 99 lies outside the 1 to 29 that the profiles hand out, so it can be told apart later
    // and shows that rows added by hand are replaced too.
    exec(QStringLiteral("INSERT INTO UsuariosPermisos (Id_Usuario, Usuario, Id_Permiso, Valor) "
                        "VALUES (%1, 'rehacer', 99, 'a mano')")
             .arg(id));
    exec(QStringLiteral(
        "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) VALUES (%1, 450)")
             .arg(id));
    ASSERT_TRUE(SetPerfilUsuario(50, id));
    // Three numbers are missing in the new set, yet the old set at state 22 is complete: the 29
    // rows of profile 1 plus the 99. The replaced rows are therefore kept in full beside the new
    // ones, and a query on this table has to filter by Estado.
    EXPECT_EQ(t(permisosDe(id)), t(lista(1, 29, { 17, 19, 24 })));
    // Old rows (the hand-made one too) are marked deleted, not removed.
    EXPECT_EQ(t(permisosDe(id, 22)), t(lista(1, 29) + QStringLiteral(",99")));
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosAListsEspeciales WHERE Estado = 20")),
        1);

    // A failure half way leaves the grants as they were.
    exec("ALTER TABLE UsuariosALists ADD COLUMN Obligatoria INT NOT NULL");
    EXPECT_FALSE(SetPerfilUsuario(1, id));
    EXPECT_EQ(t(permisosDe(id)), t(lista(1, 29, { 17, 19, 24 })));
}

TEST_F(PermisosTest, NumberedPermissionsValuesAndProfiles)
{
    const qint32 id = crearUsuario(QStringLiteral("vende"), QStringLiteral("x"), 50);
    ASSERT_TRUE(SetPerfilUsuario(50, id));
    entrar(QStringLiteral("vende"), QStringLiteral("x"));
    {
        // The script records the message boxes instead of showing them. The second argument of
        // TienePermiso decides whether a refusal is told to the user: 17 is refused silently, 24
        // leaves one box. A granted permission shows none even when the argument is true.
        MsjGuion guion;
        EXPECT_TRUE(TienePermiso(1, true));
        EXPECT_FALSE(TienePermiso(17, false));
        EXPECT_TRUE(guion.pedidos().empty());
        EXPECT_FALSE(TienePermiso(24, true));
        ASSERT_EQ(guion.pedidos().size(), 1u);
        EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Informacion);
        EXPECT_EQ(t(guion.ultimo().texto),
            "El Usuario \"vende\" no posee permisos para realizar esta operación.");
    }
    // Values: "." becomes ","; permission 25 without a value allows every category.
    QString v;
    // A permission can be held without a value: the call then returns true with an empty text.
    // Callers need both the result and the text to tell "not granted" from "granted without a
    // value".
    EXPECT_TRUE(GetValorPermiso(22, false, v));
    EXPECT_EQ(t(v), "");
    EXPECT_EQ(t(GetRubrosPermitidos()), "0-2047");
    exec(QStringLiteral(
        "UPDATE UsuariosPermisos SET Valor = '1500.50' WHERE Id_Permiso = 22 AND Id_Usuario = %1")
             .arg(id));
    exec(QStringLiteral(
        "UPDATE UsuariosPermisos SET Valor = '1,5-7' WHERE Id_Permiso = 25 AND Id_Usuario = %1")
             .arg(id));
    EXPECT_TRUE(GetValorPermiso(22, false, v));
    EXPECT_EQ(t(v), "1500,50");
    // GetRubrosPermitidos hands back the stored text with its ranges, while
    // GetListaRubrosPermitidos writes the ranges out: "1,5-7" becomes "1,5,6,7".
    EXPECT_EQ(t(GetRubrosPermitidos()), "1,5-7");
    EXPECT_EQ(t(GetListaRubrosPermitidos()), "1,5,6,7");
    // A row at state 22 counts as no restriction here: the categories fall back to the full
    // "0-2047" and not to an empty set.
    exec("UPDATE UsuariosPermisos SET Estado = 22 WHERE Id_Permiso = 25");
    EXPECT_EQ(t(GetRubrosPermitidos()), "0-2047");
    // v still holds "1500,50" from the earlier call, so the empty text afterwards shows that a
    // refused call clears the variable and leaves no old value for the caller to use.
    EXPECT_FALSE(GetValorPermiso(17, false, v));
    EXPECT_EQ(t(v), "");

    // Profiles.
    EXPECT_TRUE(TienePerfil({ 1, 50 }, false));
    EXPECT_FALSE(TienePerfil({ 1, 20 }, false));
    EXPECT_FALSE(TienePerfil({}, false));
    {
        MsjGuion guion;
        EXPECT_FALSE(TienePerfil({ 1 }, true));
        EXPECT_EQ(t(guion.ultimo().texto),
            "El Usuario \"vende\" no posee el perfil para realizar esta operación.");
    }
    EXPECT_EQ(t(GetDescripcionPerfil(50)), "Vendedor");
    EXPECT_EQ(t(GetDescripcionPerfil(0)), "");
    EXPECT_EQ(t(GetDescripcionPerfil(99)), "");

    // The supervisor holds every permission and profile 1, but not a value it was not given, and
    // a set without profile 1 checks its own record.
    FijarEsSupervisor([] { return true; });
    // The logged-in user is still "vende" of profile 50; only the supervisor answer changes.
    // Permission 24, refused above, is now held, but its value is still looked up in the user's
    // rows and there is none. { 20 } fails because it contains neither 1 nor the user's own 50.
    EXPECT_TRUE(TienePermiso(24, false));
    EXPECT_FALSE(GetValorPermiso(24, false, v));
    EXPECT_TRUE(TienePerfil({ 1 }, false));
    EXPECT_FALSE(TienePerfil({ 20 }, false));
    EXPECT_TRUE(TienePerfil({ 50 }, false));

    // Without a user the session is broken: error box and the program ends.
    LimpiarRegistroUsuario(UsuarioActual);
    MsjGuion guion;
    // Under the script, the end of the program arrives as an MsjTerminacion exception, so the test
    // can go on and inspect the message.
    EXPECT_THROW(TienePermiso(1, false), MsjTerminacion);
    EXPECT_EQ(t(guion.ultimo().texto), "Error. Usuario no establecido.");
    EXPECT_TRUE(guion.ultimo().terminar);
}

TEST_F(PermisosTest, ActionsAreHiddenThenShownAndEnabledByTheGrants)
{
    RegistrarServiciosUsuario(); // the entry every form calls reaches these rules
    const qint32 id = crearUsuario(QStringLiteral("oper"), QStringLiteral("x"), 20);
    ASSERT_TRUE(SetPerfilUsuario(20, id));
    // ActEmpresasDatos granted inactive; ActArticulosDatos not granted; special 450 granted.
    exec(QStringLiteral(
        "UPDATE UsuariosALists SET Activo = FALSE WHERE ActionListName = 'ActEmpresasDatos'"));
    exec(QStringLiteral(
        "UPDATE UsuariosALists SET Estado = 22 WHERE ActionListName = 'ActArticulosDatos'"));
    exec(QStringLiteral(
        "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp, Activo) VALUES "
        "(%1, 450, TRUE), (%1, 308, FALSE)")
             .arg(id));
    // A name in both catalogues: shown by the special grant when the ordinary one is missing.
    exec("UPDATE UsuariosALists SET Estado = 22 WHERE ActionListName = "
         "'ActEmpCtaCteEmpresasMuestraTodas'");
    exec(QStringLiteral(
        "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) VALUES (%1, 104)")
             .arg(id));
    // Special 1401 is catalogued with a trailing blank; its action must still be grantable.
    exec(QStringLiteral(
        "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) VALUES (%1, 1401)")
             .arg(id));
    entrar(QStringLiteral("oper"), QStringLiteral("x"));

    // The first pair is for user "oper", the second for the supervisor. Visible but not enabled is
    // the mark of a grant whose Activo is FALSE; a name without a grant is hidden. The supervisor
    // gets the catalogued names in full, but a name in neither catalogue stays hidden for him too.
    struct Caso
    {
        const char *accion;
        bool visible, habilitada; // the user
        bool visibleSup, habilitadaSup; // the supervisor
    };
    const Caso casos[] = {
        { "ActDatosEntidades", true, true, true, true },
        { "ActEmpresasDatos", true, false, true, true },
        { "ActArticulosDatos", false, false, true, true },
        { "ActDatosCambiarEntidadSucursal", false, false, true, true }, // profile 1 only
        { "ActUsaDepositos", true, true, true, true }, // special
        { "ActArticulosListasDePreciosEspeciales", true, false, true, true },
        { "ActUsaVehiculos", false, false, true, true }, // special, not granted
        { "ActEmpCtaCteEmpresasMuestraTodas", true, true, true, true },
        { "ActArticulosImprimeArtConInsumos", true, true, true, true },
        { "ActNoCatalogada", false, false, false, false },
        { "actdatosentidades", false, false, false, false }, // names match letter case included
    };
    // The same login serves both rounds; only the supervisor function is swapped. The form and its
    // actions are built anew in each round, so nothing set in the first can help the second.
    for (bool supervisor : { false, true }) {
        FijarEsSupervisor([supervisor] { return supervisor; });
        QWidget form;
        form.setObjectName(QStringLiteral("FrmPrueba"));
        QList<QAction *> acciones;
        for (const Caso &c : casos) {
            auto *a = new QAction(&form);
            a->setObjectName(QLatin1String(c.accion));
            a->setVisible(!c.visible); // the start must not matter
            a->setEnabled(!c.habilitada);
            acciones << a;
        }
        auto *interna = new QAction(&form); // Qt's own actions have no name
        interna->setVisible(true);
        // This action belongs to a widget inside the form, one level below the others, and carries
        // a granted name. It has to be usable after the call in both rounds.
        auto *anidada = new QAction(new QWidget(&form));
        anidada->setObjectName(QStringLiteral("ActDatosEntidades"));
        AplicarPermisos(&form);
        for (int i = 0; i < acciones.size(); ++i) {
            const Caso &c = casos[i];
            EXPECT_EQ(acciones[i]->isVisible(), supervisor ? c.visibleSup : c.visible)
                << c.accion << " supervisor " << supervisor;
            // The enabled state is compared only where the action should be visible. For hidden
            // ones the check that counts is AccionHabilitada below, which needs visible and
            // enabled together.
            if (supervisor ? c.visibleSup : c.visible) {
                EXPECT_EQ(acciones[i]->isEnabled(), supervisor ? c.habilitadaSup : c.habilitada)
                    << c.accion << " supervisor " << supervisor;
            }
            EXPECT_EQ(AccionHabilitada(acciones[i]),
                supervisor ? c.visibleSup && c.habilitadaSup : c.visible && c.habilitada)
                << c.accion;
        }
        EXPECT_TRUE(interna->isVisible());
        EXPECT_TRUE(AccionHabilitada(anidada));
    }
    EXPECT_FALSE(AccionHabilitada(nullptr));

    // Grants are read again at each call.
    FijarEsSupervisor({});
    exec("UPDATE UsuariosALists SET Activo = FALSE WHERE ActionListName = 'ActDatosEntidades'");
    QWidget form;
    auto *a = new QAction(&form);
    a->setObjectName(QStringLiteral("ActDatosEntidades"));
    AplicarPermisos(&form);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(a->isEnabled());

    // Anything but a form or a data module is ignored; without a user the program ends.
    QObject suelto;
    // On a form this uncatalogued name would be hidden. Staying visible shows that a plain QObject
    // is passed over and not treated as a form without grants.
    auto *b = new QAction(&suelto);
    b->setObjectName(QStringLiteral("ActNoCatalogada"));
    AplicarPermisos(&suelto);
    EXPECT_TRUE(b->isVisible());
    LimpiarRegistroUsuario(UsuarioActual);
    MsjGuion guion;
    EXPECT_THROW(AplicarPermisos(&form), MsjTerminacion);
    EXPECT_EQ(t(guion.ultimo().texto), "Error. Usuario no establecido.");
}

TEST_F(PermisosTest, ConfirmationNeedsAnActiveUserOfExactlyThatProfile)
{
    crearUsuario(QStringLiteral("jefe"), QStringLiteral("Jefe1"), 1);
    crearUsuario(QStringLiteral("caja"), QStringLiteral("Caja1"), 60);
    crearUsuario(QStringLiteral("baja"), QStringLiteral("Baja1"), 60, 3);
    // The row is written directly with an empty PassW. Its profile 60 and state 20 would qualify,
    // so only the stored password can be the cause of the refusal in the last case.
    exec("INSERT INTO Usuarios (Usuario, PassW, Id_Perfil, Estado) VALUES ('vieja', '', 60, 20)");
    entrar(QStringLiteral("caja"), QStringLiteral("Caja1"));
    // A copy, because the confirmation checks somebody else's credentials and must leave the
    // logged-in user as he was. The loop compares id and name after each case.
    const TRUsuario antes = UsuarioActual;

    struct Respuesta
    {
        bool acepta;
        const char *usuario, *clave;
    };
    struct Caso
    {
        const char *nombre;
        quint8 perfil;
        std::vector<Respuesta> respuestas;
        bool confirma;
        QStringList mensajes;
    };
    const QString inexistente = QStringLiteral("Usuario inexistente o contraseña incorrecta.");
    const QString otroPerfil
        = QStringLiteral("Se necesita la confirmacion de un usuario con perfil "
                         "Administrador para realizar lo operacion deseada.");
    // User names match in any letter case ("JEFE" finds "jefe"), passwords do not ("jefe1" is
    // refused). In the second case the first answer gives the unknown-user message, the second is
    // a valid user of profile 60 where 1 is asked and gives the profile message, and the third
    // confirms. A cancel adds no message.
    const Caso casos[] = {
        { "at the first try", 1, { { true, "JEFE", "Jefe1" } }, true, {} },
        { "wrong password, other profile, then right", 1,
            { { true, "jefe", "jefe1" }, { true, "caja", "Caja1" }, { true, "jefe", "Jefe1" } },
            true, { inexistente, otroPerfil } },
        { "profile 1 does not stand for another", 60, { { true, "jefe", "Jefe1" } }, false,
            { QStringLiteral("Se necesita la confirmacion de un usuario con perfil Cobrador para "
                             "realizar lo operacion deseada.") } },
        { "annulled user", 60, { { true, "baja", "Baja1" } }, false, { inexistente } },
        { "empty password is checked", 1, { { true, "jefe", "" } }, false, { inexistente } },
        { "three cancels", 1, { { false, "", "" }, { false, "", "" }, { false, "", "" } }, false,
            {} },
        { "cancels use up tries", 1,
            { { false, "", "" }, { false, "", "" }, { true, "jefe", "Jefe1" } }, true, {} },
        // A value in clear is refused until the update converts it.
        { "legacy empty password", 60, { { true, "vieja", "" } }, false, { inexistente } },
    };
    for (const Caso &c : casos) {
        size_t pedido = 0;
        // The lambda holds references to this round's counter and case, so it must be replaced
        // before they go out of scope; the next round does that, and the empty function after the
        // loop does it for the last. When the answers run out it returns false, which acts as a
        // cancel, so a case with one wrong answer ends with a single message.
        FijarPedirConfirmacionUsuario([&](TRUsuario &u) {
            if (pedido >= c.respuestas.size())
                return false;
            const Respuesta &r = c.respuestas[pedido++];
            u.Usuario = QString::fromUtf8(r.usuario);
            u.PassW = QString::fromUtf8(r.clave);
            return r.acepta;
        });
        MsjGuion guion;
        EXPECT_EQ(ConfirmarUsuarioPerfil(c.perfil), c.confirma) << c.nombre;
        EXPECT_EQ(t(guion.textos().join(u'|')), t(c.mensajes.join(u'|'))) << c.nombre;
        EXPECT_EQ(UsuarioActual.IdUsuario, antes.IdUsuario) << c.nombre;
        EXPECT_EQ(t(UsuarioActual.Usuario), t(antes.Usuario)) << c.nombre;
    }
    FijarEsSupervisor([] { return true; });
    // With no function left to ask for credentials, the true result can only come from the
    // supervisor rule.
    FijarPedirConfirmacionUsuario({});
    EXPECT_TRUE(ConfirmarUsuarioPerfil(1));
}

TEST_F(PermisosTest, UserScopedFilterFollowsTheUsersFlagsAndDeniedPoints)
{
    // The 5 and the 1 in the expected conditions come from these two positions, not from the
    // user's record.
    ASSERT_TRUE(PosicionarEntidad(5));
    ASSERT_TRUE(PosicionarSucursal(1));
    RegistrarServiciosUsuario();
    const qint32 id = crearUsuario(QStringLiteral("filtro"), QStringLiteral("x"));
    entrar(QStringLiteral("filtro"), QStringLiteral("x"));

    // A condition needs both sides: the request's flags must ask for it and the user's own switch
    // must be on. The alias is spliced in as a prefix, and "P" and "V." both end up with exactly
    // one dot.
    struct Caso
    {
        bool ent, suc, vend;
        qint64 vendedor;
        TFiltroSistema flags;
        const char *alias;
        const char *esperado;
    };
    // The first two rows use the same flags; switching ent off removes only the entity condition.
    // The vendor number 9000000000 does not fit in 32 bits, so it must travel as a 64-bit value.
    // The texts are compared exactly, including the leading blank before NOT.
    const Caso sinDenegados[] = {
        { true, true, false, 0, 0x2B, "",
            " NOT(Estado = 22)AND(Id_Sucursal = 1)AND(Id_Entidad = 5)" },
        { false, true, false, 0, 0x2B, "P", " NOT(P.Estado = 22)AND(P.Id_Sucursal = 1)" },
        { false, false, false, 0, 0x0B, "", "" },
        { true, false, true, 0, 0x11, "", "(Id_Entidad = 5)" }, // a seller flag without a seller
        { true, false, true, 9000000000, 0x11, "V.",
            "(V.Id_Vendedor = 9000000000)AND(V.Id_Entidad = 5)" },
        { true, true, false, 9000000000, 0x10, "", "" },
    };
    // Writes straight into the global user record, so the settings stay until the next call. Only
    // the four user fields of the case are used here.
    auto fijar = [](const Caso &c) {
        UsuarioActual.FiltraSisXEntActiva = c.ent;
        UsuarioActual.FiltraSisXSucActiva = c.suc;
        UsuarioActual.FiltraSisXVendedor = c.vend;
        UsuarioActual.IdEmpVendedor = c.vendedor;
    };
    QString l;
    EXPECT_FALSE(GetPtosVtaDenegados(l));
    EXPECT_EQ(t(l), "");
    for (const Caso &c : sinDenegados) {
        fijar(c);
        EXPECT_EQ(t(FiltroPtosVtaDenegados(c.flags, c.alias)), c.esperado) << int(c.flags);
    }

    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id, 7));
    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id, 3));
    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id, 8));
    ASSERT_TRUE(SetEstadoUsuarioPtoVtaDenegado(id, 8, false, 22));
    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id + 1, 9)); // another user's
    EXPECT_TRUE(GetPtosVtaDenegados(l));
    // The list is sorted, although 7 was inserted before 3. Point 8 is out because its row was set
    // to state 22, and 9 because it belongs to another user id.
    EXPECT_EQ(t(l), "(3,7)");
    const Caso conDenegados[] = {
        { true, true, false, 0, 0x29, "",
            " NOT(Estado = 22)AND(Id_Entidad = 5) AND NOT(Id_PtoVta IN (3,7))" },
        { true, true, false, 0, 0x21, "", " NOT(Estado = 22)AND(Id_Entidad = 5)" }, // no bit 3
        { false, false, false, 0, 0x0B, "P", " NOT(P.Id_PtoVta IN (3,7))" },
    };
    for (const Caso &c : conDenegados) {
        fijar(c);
        EXPECT_EQ(t(FiltroPtosVtaDenegados(c.flags, c.alias)), c.esperado) << int(c.flags);
    }
    // The alias becomes part of the SQL text and cannot be bound as a value, so anything beyond a
    // plain prefix is refused with an exception instead of being written into the condition.
    EXPECT_THROW(FiltroPtosVtaDenegados(0x08, QStringLiteral("P) OR (1=1")), EKzError);

    // The system's points of sale go through the hook.
    exec(
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
        "(3, 5, '0003', 'Tres', 20), (4, 5, '0004', 'Cuatro', 20), (7, 5, '0007', 'Siete', 20), "
        "(10, 30712345678123, '0010', 'Otra entidad', 20)");
    fijar({ true, true, false, 0, 0, "", "" });
    AbrirPtosVtasSistema();
    QStringList ids;
    for (DtMod->MyQPtosVtasSis->first(); !DtMod->MyQPtosVtasSis->eof();
         DtMod->MyQPtosVtasSis->next())
        ids << DtMod->MyQPtosVtasSis->fieldByName(QStringLiteral("Id_PtoVta")).asString();
    // Lists of points of sale (0x21) keep the entity when the user is limited to it.
    EXPECT_EQ(t(ids.join(u',')), "3,4,7");
    // Without the entity limit the row of the other entity joins the list, which makes four. The
    // denied points 3 and 7 are in both lists, because these flags do not ask for the denied
    // points to be left out.
    fijar({ false, true, false, 0, 0, "", "" });
    AbrirPtosVtasSistema();
    EXPECT_EQ(DtMod->MyQPtosVtasSis->recordCount(), 4);
}

TEST_F(PermisosTest, TheFilterSplicedIntoAQueryRunsOnTheCompanyDatabase)
{
    ASSERT_TRUE(PosicionarEntidad(5));
    const qint32 id = crearUsuario(QStringLiteral("consulta"), QStringLiteral("x"));
    entrar(QStringLiteral("consulta"), QStringLiteral("x"));
    UsuarioActual.FiltraSisXSucActiva = false;
    // One row for each reason to be dropped: 4 is deleted, 10 belongs to another entity, 3 and 7
    // are denied just below. Only 8 passes the full filter, while the denied points alone leave 4,
    // 8 and 10.
    exec(
        "INSERT INTO PuntosDeVentas (Id_PtoVta, Id_Entidad, NroPtoVta, Descripcion, Estado) VALUES "
        "(3, 5, '0003', 'Tres', 20), (4, 5, '0004', 'Cuatro', 22), (7, 5, '0007', 'Siete', 20), "
        "(8, 5, '0008', 'Ocho', 20), (10, 30712345678123, '0010', 'Otra', 20)");
    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id, 3));
    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id, 7));

    struct Caso
    {
        const char *nombre;
        TFiltroSistema flags;
        QStringList sql;
        QStringList esperado;
        const char *filas;
    };
    // The filter goes in as lines of its own, before an ORDER BY if there is one. An existing
    // condition is wrapped in parentheses first: AND binds tighter than OR, so without them "3 OR
    // 8 AND NOT denied" would still return point 3.
    const Caso casos[] = {
        { "sin WHERE", 0x2B,
            { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P", "ORDER BY P.Id_PtoVta;" },
            { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P",
                "WHERE  NOT(P.Estado = 22)AND(P.Id_Entidad = 5)", " AND NOT(P.Id_PtoVta IN(3,7))",
                "ORDER BY P.Id_PtoVta;" },
            "8" },
        { "solo puntos denegados", 0x08, { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P" },
            { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P", "WHERE NOT(P.Id_PtoVta IN(3,7))" },
            "4,8,10" },
        // An OR of the query's own must not let a denied point through.
        { "OR propio", 0x08,
            { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P",
                "WHERE (P.Id_PtoVta = 3) OR (P.Id_PtoVta = 8)" },
            { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P",
                "WHERE ( (P.Id_PtoVta = 3) OR (P.Id_PtoVta = 8)", ")",
                " AND NOT(P.Id_PtoVta IN(3,7))" },
            "8" },
        { "sin bit 3", 0x21, { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P" },
            { "SELECT P.Id_PtoVta", "FROM PuntosDeVentas AS P",
                "WHERE  NOT(P.Estado = 22)AND(P.Id_Entidad = 5)" },
            "3,7,8" },
    };
    for (const Caso &c : casos) {
        platform::Query q(DtMod->MyConnection);
        q.setSql(c.sql);
        AplicarFiltroPtosVtaDenegados(c.flags, QStringLiteral("P"), &q);
        EXPECT_EQ(t(q.sql().join(u'\n')), t(c.esperado.join(u'\n'))) << c.nombre;
        // Two of the four queries return several rows without an ORDER BY, so the order is fixed
        // here before the ids are joined and compared.
        q.setIndexFieldNames(QStringLiteral("Id_PtoVta"));
        ASSERT_NO_THROW(q.open()) << c.nombre;
        QStringList filas;
        for (q.first(); !q.eof(); q.next())
            filas << q.field(0).asString();
        EXPECT_EQ(t(filas.join(u',')), c.filas) << c.nombre;
    }
    // Scripts take it too; other components are left alone.
    platform::SqlScript s(DtMod->MyConnection);
    // Only the resulting text is checked; the script is not run. Without a WHERE of its own, the
    // filter becomes a new last line after the SET.
    s.setSql({ "UPDATE PuntosDeVentas AS P", "SET P.Descripcion = 'x'" });
    AplicarFiltroPtosVtaDenegados(0x08, QStringLiteral("P"), &s);
    EXPECT_EQ(t(s.sql().join(u'\n')),
        "UPDATE PuntosDeVentas AS P\nSET P.Descripcion = 'x'\nWHERE NOT(P.Id_PtoVta IN(3,7))");
    QObject otro;
    EXPECT_NO_THROW(AplicarFiltroPtosVtaDenegados(0x08, QStringLiteral("P"), &otro));
}
