// Users: the stored password form, the first administrator, the log-in check, writing users and
// their links, and the activity log, on a full company database.

#include "tests/session/usuarios_prueba.h"

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/mensajes.h"
#include "tests/support/msjguion.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <openssl/evp.h>

namespace {

// A hash as an earlier build stored it: the PBKDF2 key itself, in passlib's Base64.
QString hashAnterior(const QString &clave, const QByteArray &sal, int iteraciones)
{
    // The key is written into this buffer, so it must have its full size beforehand: 32 bytes, the
    // same length that is passed to OpenSSL below.
    QByteArray clav(32, '\0');
    // Kept in a variable so that the pointer stays valid during the call. The length passed is in
    // bytes, which for a letter such as ñ is more than the count of characters.
    const QByteArray utf8 = clave.toUtf8();
    PKCS5_PBKDF2_HMAC(utf8.constData(), int(utf8.size()),
        reinterpret_cast<const unsigned char *>(sal.constData()), int(sal.size()), iteraciones,
        EVP_sha256(), 32, reinterpret_cast<unsigned char *>(clav.data()));
    // This Base64 variant has no '=' padding and writes '.' where the standard alphabet has '+';
    // '/' stays. A key of 32 bytes becomes 43 characters.
    auto ab64 = [](const QByteArray &b) {
        return QString::fromLatin1(b.toBase64(QByteArray::OmitTrailingEquals).replace('+', '.'));
    };
    // With the salt "saltsaltsalt" and 1000 iterations the result starts with
    // "$pbkdf2-sha256$1000$c2FsdHNhbHRzYWx0$" and ends with the key. The current form differs in
    // its prefix, which has a "v" after "sha256".
    return QStringLiteral("$pbkdf2-sha256$%1$%2$%3").arg(iteraciones).arg(ab64(sal), ab64(clav));
}

} // namespace

// Needs no database: it follows one password through hashing, checking, conversion and proof. The
// hash stored in a is reused to the end, so the later checks depend on it having been made with
// 1000 iterations.
TEST(Contrasenias, StoredFormIsASaltedHashThatFitsTheColumn)
{
    // The iteration count is shared by the whole process, and the setter returns the previous one.
    // It is put back on the last line so that later tests run with the usual count.
    const int anterior = FijarIteracionesContrasenia(1000);
    const QString a = HashContrasenia(QStringLiteral("Secreta1"));
    const QString b = HashContrasenia(QStringLiteral("Secreta1"));
    EXPECT_TRUE(a.startsWith(QStringLiteral("$pbkdf2-sha256v$1000$"))) << t(a);
    EXPECT_NE(a, b); // a new salt each time
    // Prefix and count take 21 characters here, the digest 64 and the separator before it 1, in
    // all 86. That leaves 42 for the salt, and fewer when the count has more digits.
    EXPECT_LE(a.size(), 128);
    EXPECT_TRUE(EsHashContrasenia(a));
    EXPECT_EQ(FormaContrasenia(a), TFormaContrasenia::Resumen);
    const QString vieja = hashAnterior(QStringLiteral("Vieja9"), "saltsaltsalt", 1000);
    EXPECT_EQ(FormaContrasenia(vieja), TFormaContrasenia::ResumenAnterior);
    // EsHashContrasenia accepts only the current form, so false does not mean clear text.
    // FormaContrasenia is the one that tells the earlier hash apart.
    EXPECT_FALSE(EsHashContrasenia(vieja));

    struct Caso
    {
        const char *tipeada;
        const char *guardada; // nullptr: the hash a
        bool coincide;
        bool legado;
    };
    // The last two rows are broken hashes: one has an iteration count of 0, the other has the
    // right prefix but no fields. The second is also typed exactly as stored, which shows that a
    // malformed value does not fall back to comparing texts.
    const Caso casos[] = {
        { "Secreta1", nullptr, true, false },
        { "secreta1", nullptr, false, false },
        { "", nullptr, false, false },
        // A value in clear is never a password, not even the same text.
        { "AbC123", "AbC123", false, false },
        { "", "", false, false },
        { "x", "$pbkdf2-sha256v$0$AAAA$AAAA", false, false },
        { "$pbkdf2-sha256v$abc", "$pbkdf2-sha256v$abc", false, false },
    };
    for (const Caso &c : casos) {
        // Starts as true on purpose: the expected value is false in each row, so the check passes
        // only if the function writes the flag even when the password is refused.
        bool legado = true;
        const QString guardada = c.guardada ? QString::fromUtf8(c.guardada) : a;
        EXPECT_EQ(VerificarContrasenia(QString::fromUtf8(c.tipeada), guardada, &legado), c.coincide)
            << c.tipeada << " / " << t(guardada);
        EXPECT_EQ(legado, c.legado) << c.tipeada;
    }
    // The earlier hash still logs in, and converts without the password to the current form.
    bool legado = false;
    EXPECT_TRUE(VerificarContrasenia(QStringLiteral("Vieja9"), vieja, &legado));
    EXPECT_TRUE(legado);
    EXPECT_FALSE(VerificarContrasenia(QStringLiteral("vieja9"), vieja));
    // This works without the password because the earlier form holds the key itself and the
    // current one holds the SHA-256 of that key. Hashing the stored key is enough; the way back is
    // not possible.
    const QString convertida = ConvertirResumenAnterior(vieja);
    EXPECT_EQ(FormaContrasenia(convertida), TFormaContrasenia::Resumen) << t(convertida);
    EXPECT_TRUE(VerificarContrasenia(QStringLiteral("Vieja9"), convertida));
    // An empty result means there was nothing to convert: the input already has the current form,
    // or is no hash at all.
    EXPECT_TRUE(ConvertirResumenAnterior(a).isEmpty());
    EXPECT_TRUE(ConvertirResumenAnterior(QStringLiteral("AbC123")).isEmpty());

    // The proof is the key: what the server checks against the stored SHA-256, never stored.
    const QString prueba = PruebaContrasenia(QStringLiteral("Secreta1"), a);
    // 64 hexadecimal digits are the 32 bytes of the key. The next check decodes them before
    // hashing, because the digest is taken over the bytes and not over their text.
    ASSERT_EQ(prueba.size(), 64);
    // The last field after '$' is the stored digest, in lower-case hexadecimal.
    EXPECT_EQ(a.section(u'$', -1),
        QString::fromLatin1(QCryptographicHash::hash(
            QByteArray::fromHex(prueba.toLatin1()), QCryptographicHash::Sha256)
                                .toHex()));
    EXPECT_FALSE(a.contains(prueba));
    // An empty proof stands for failure, either because the password is wrong or, on the next
    // line, because the stored value has the earlier form, even though the password is right
    // there.
    EXPECT_TRUE(PruebaContrasenia(QStringLiteral("secreta1"), a).isEmpty());
    EXPECT_TRUE(PruebaContrasenia(QStringLiteral("Vieja9"), vieja).isEmpty());
    // The count stored with the hash is the one used, whatever the current setting.
    FijarIteracionesContrasenia(2000);
    // The hash was made with 1000 iterations and the setting is now 2000. If the setting were used
    // here, existing users could no longer log in after a change of it.
    EXPECT_TRUE(VerificarContrasenia(QStringLiteral("Secreta1"), a));
    FijarIteracionesContrasenia(anterior);
}

TEST_F(UsuariosTest, FirstAdministratorIsCreatedOnlyWhenThereIsNoUser)
{
    // The initial password comes from a function that the program installs, so the test can supply
    // its own.
    FijarPassAdminInicial([] { return QStringLiteral("Inicial9"); });
    TRUsuario tipeado;
    tipeado.Usuario = QStringLiteral("Admin");
    tipeado.PassW = QStringLiteral("Inicial9");
    CrearUsuarioAdminInicial(tipeado);
    EXPECT_EQ(t(tipeado.Usuario), "Admin"); // the caller's record is a copy

    ASSERT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios"), 1);
    // The row has the fixed name "admin" in lower case although "Admin" was typed, profile 1,
    // state 20, and NULL for the seller.
    EXPECT_EQ(t(valor("SELECT CONCAT(Usuario, '|', Nombre, '|', Id_Perfil, '|', Estado, '|', "
                      "IFNULL(Id_EmpVendedor, 'NULL')) FROM Usuarios")
                      .toString()),
        "admin|Administrador|1|20|NULL");
    const QString guardada = valor("SELECT PassW FROM Usuarios").toString();
    EXPECT_TRUE(EsHashContrasenia(guardada)) << t(guardada);
    EXPECT_FALSE(guardada.contains(QStringLiteral("Inicial9")));
    // Linked to the active entities and branches, holding every grant of profile 1.
    EXPECT_EQ(t(columna("SELECT Id_Entidad FROM UsuariosEntidades ORDER BY Id_Entidad").join(u',')),
        "5,30712345678123");
    EXPECT_EQ(
        t(columna("SELECT Id_Sucursal FROM UsuariosSucursales ORDER BY 1").join(u',')), "1,2");
    // Compared with the catalogue and not with a fixed number, so the check still holds when
    // permissions are added to it.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosPermisos WHERE Estado = 20"),
        cantidad("SELECT COUNT(*) FROM kztables.Permisos WHERE Estado = 20"));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosALists WHERE Estado = 20"),
        cantidad("SELECT COUNT(*) FROM kztables.ActionsLists WHERE Estado = 20"));

    // The typed credentials then log in; "Admin" is "admin".
    EXPECT_TRUE(ValidarLoginUsuario(tipeado, false));
    EXPECT_EQ(t(UsuarioActual.Usuario), "admin");
    EXPECT_EQ(UsuarioActual.IdPerfil, 1);

    // A user exists by now, so this call must change nothing. That makes it possible to call it
    // again at a later start.
    CrearUsuarioAdminInicial();
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios"), 1);
}

// The states decide: 3 is annulled and still counts as a user, 22 is deleted and does not.
TEST_F(UsuariosTest, AnAnnulledUserKeepsTheFirstAdministratorFromBeingCreated)
{
    exec("INSERT INTO Usuarios (Usuario, PassW, Estado) VALUES ('ana', 'x', 3)");
    EXPECT_EQ(CantidadUsuarios(), 1);
    CrearUsuarioAdminInicial();
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios"), 1);

    // A deleted one does not count.
    exec("UPDATE Usuarios SET Estado = 22");
    EXPECT_EQ(CantidadUsuarios(), 0);
    CrearUsuarioAdminInicial();
    // Filtered by name because the deleted row of 'ana' is still in the table.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios WHERE Usuario = 'admin'"), 1);
    // Without a setting the initial password is the installation's default.
    TRUsuario admin;
    admin.Usuario = QStringLiteral("admin");
    admin.PassW = GetPassAdminInicial();
    EXPECT_EQ(t(admin.PassW), "admin");
    EXPECT_TRUE(ValidarLoginUsuario(admin, false));
}

TEST_F(UsuariosTest, LogInByNameWithoutCaseOnlyForLiveUsersWithTheRightPassword)
{
    // The helper takes name, password, profile and state. State 3 makes Maria annulled and 22
    // makes pedro deleted.
    const qint32 idAdmin = crearUsuario(QStringLiteral("admin"), QStringLiteral("Secreta1"), 1);
    crearUsuario(QStringLiteral("Maria"), QStringLiteral("Clave2"), 20, 3);
    crearUsuario(QStringLiteral("pedro"), QStringLiteral("Clave3"), 20, 22);
    crearUsuario(QStringLiteral("Peña"), QStringLiteral("Clave4"));
    // Written with plain SQL because the value has to reach the table in clear, without being
    // hashed on the way.
    exec("INSERT INTO Usuarios (Usuario, PassW, Id_Perfil, Estado) VALUES ('legado', 'AbC123', 20, "
         "20)");

    struct Caso
    {
        const char *usuario;
        const char *clave;
        bool entra;
    };
    // "PEÑA" finds "Peña", so case is ignored beyond ASCII as well. In the row with the quotes the
    // whole text is taken as a name, which no user has.
    const Caso casos[] = {
        { "admin", "Secreta1", true },
        { "ADMIN", "Secreta1", true },
        { "Admin", "secreta1", false },
        { "admin", "", false },
        { "", "Secreta1", false },
        { "Maria", "Clave2", false }, // annulled
        { "pedro", "Clave3", false }, // deleted
        { "nadie", "x", false },
        { "PEÑA", "Clave4", true },
        { "admin' OR '1'='1", "Secreta1", false },
        { "legado", "abc123", false }, // a value in clear is refused
        { "legado", "AbC123", false },
    };
    for (const Caso &c : casos) {
        // A success in the previous row leaves its user in the shared session record. Without this
        // reset the check for IdUsuario 0 after a refusal would see that user.
        LimpiarRegistroUsuario(UsuarioActual);
        TRUsuario cred;
        cred.Usuario = QString::fromUtf8(c.usuario);
        cred.PassW = QString::fromUtf8(c.clave);
        // Records the messages asked for while it is in scope. A new one for each row starts with
        // an empty list, so the counts below belong to this log-in.
        MsjGuion guion;
        EXPECT_EQ(ValidarLoginUsuario(cred, true), c.entra) << c.usuario << " / " << c.clave;
        if (c.entra) {
            EXPECT_NE(UsuarioActual.IdUsuario, 0) << c.usuario;
            EXPECT_TRUE(guion.pedidos().empty()) << c.usuario;
        } else {
            EXPECT_EQ(UsuarioActual.IdUsuario, 0) << c.usuario; // left as it was
            // An assertion and not an expectation, because ultimo() needs at least one message.
            ASSERT_EQ(guion.pedidos().size(), 1u) << c.usuario;
            EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);
            EXPECT_FALSE(guion.ultimo().terminar);
            // The text is the same for an unknown user, a wrong password and an annulled or
            // deleted user, so it does not tell which of them applied.
            EXPECT_EQ(
                t(guion.ultimo().texto), "El Nombre de Usuario o la contraseña, sin incorrectos");
        }
    }
    // The loaded record is the stored row.
    TRUsuario cred;
    cred.Usuario = QStringLiteral("ADMIN");
    cred.PassW = QStringLiteral("Secreta1");
    ASSERT_TRUE(ValidarLoginUsuario(cred, false));
    EXPECT_EQ(UsuarioActual.IdUsuario, idAdmin);
    EXPECT_EQ(t(UsuarioActual.Usuario), "admin");
    EXPECT_EQ(UsuarioActual.Estado, 20);
    EXPECT_TRUE(UsuarioActual.FiltraSisXEntActiva);
    // After the log-in PassW holds the stored hash, not the password that was typed.
    EXPECT_TRUE(EsHashContrasenia(UsuarioActual.PassW));
    // No message without the flag.
    MsjGuion guion;
    cred.PassW = QStringLiteral("mala");
    EXPECT_FALSE(ValidarLoginUsuario(cred, false));
    EXPECT_TRUE(guion.pedidos().empty());
}

TEST_F(UsuariosTest, AClearTextValueNeverLogsInNorIsTouchedByTheLogIn)
{
    // What an attacker able to write the table would store, or an old installation kept.
    exec("INSERT INTO Usuarios (Usuario, PassW, Id_Perfil, Estado) VALUES ('legado', 'AbC123', 1, "
         "20)");
    TRUsuario cred;
    cred.Usuario = QStringLiteral("legado");
    // The exact text, the same text in another case, and nothing at all.
    for (const char *clave : { "AbC123", "ABC123", "" }) {
        cred.PassW = QString::fromUtf8(clave);
        EXPECT_FALSE(ValidarLoginUsuario(cred, false)) << clave;
    }
    // The refused attempts must not rewrite the row, neither by hashing the value nor by emptying
    // it.
    EXPECT_EQ(t(valor("SELECT PassW FROM Usuarios").toString()), "AbC123");

    // A stored hash logs in; the stored text itself is no password.
    const qint32 id = crearUsuario(QStringLiteral("bueno"), QStringLiteral("Clave1"));
    const QString guardada
        = valor(QStringLiteral("SELECT PassW FROM Usuarios WHERE Id_Usuario = %1").arg(id))
              .toString();
    cred.Usuario = QStringLiteral("bueno");
    // Typing the stored hash has to fail, because typed text goes through the derivation like any
    // other password.
    cred.PassW = guardada;
    EXPECT_FALSE(ValidarLoginUsuario(cred, false));
    cred.PassW = QStringLiteral("Clave1");
    EXPECT_TRUE(ValidarLoginUsuario(cred, false));
    // The log-in keeps the proof for the session. Salt and iteration count come from the stored
    // hash, so deriving it again from the same password gives the same value.
    EXPECT_EQ(PruebaSesionUsuario(), PruebaContrasenia(QStringLiteral("Clave1"), guardada));
}

// The supervisor is recognised by an installed function and not by a row: the test adds no such
// user and types no password. The session record keeps its name and IdUsuario stays 0, so code
// that needs a user id must allow for 0.
TEST_F(UsuariosTest, TheSupervisorPassesWithoutReloadingTheSessionRecord)
{
    FijarEsSupervisor([] { return true; });
    UsuarioActual.Usuario = QStringLiteral("supervisor");
    TRUsuario cred;
    cred.Usuario = QStringLiteral("supervisor");
    EXPECT_TRUE(ValidarLoginUsuario(cred, true));
    EXPECT_EQ(UsuarioActual.IdUsuario, 0);
    EXPECT_EQ(t(UsuarioActual.Usuario), "supervisor");
}

TEST_F(UsuariosTest, LoadingByIdAndByName)
{
    const qint32 id = crearUsuario(QStringLiteral("carla"), QStringLiteral("Clave5"), 50, 3);
    // 30712345678123 does not fit in 32 bits, so the field has to be 64 bits wide all the way from
    // the column to the record.
    exec(QStringLiteral("UPDATE Usuarios SET Id_EmpVendedor = 30712345678123, FiltraSisXVendedor = "
                        "TRUE WHERE Id_Usuario = %1")
             .arg(id));
    TRUsuario u;
    ASSERT_TRUE(CargarUsuario(id, u));
    EXPECT_EQ(u.IdUsuario, id);
    EXPECT_EQ(t(u.Nombre), "carla");
    EXPECT_EQ(u.IdPerfil, 50);
    EXPECT_EQ(u.Estado, 3);
    EXPECT_EQ(u.IdEmpVendedor, 30712345678123);
    EXPECT_TRUE(u.FiltraSisXVendedor);
    EXPECT_EQ(u.FechaAlta, QDateAFecha(QDate::currentDate()));
    EXPECT_FALSE(CargarUsuario(0, u));
    // A failed load also clears the record passed in. It held carla a moment ago, so a caller
    // cannot go on with the previous user by mistake.
    EXPECT_EQ(u.IdUsuario, 0);
    EXPECT_FALSE(CargarUsuario(id + 100, u));

    // By name: annulled users load (not deleted ones); a given password must match.
    EXPECT_TRUE(CargarUsuarioPorNombre(QStringLiteral("CARLA"), QString(), u));
    EXPECT_EQ(u.IdUsuario, id);
    EXPECT_TRUE(CargarUsuarioPorNombre(QStringLiteral("carla"), QStringLiteral("Clave5"), u));
    // For CargarUsuarioPorNombre an empty password means "do not check it", as in the first call.
    // A password that is given is compared with regard to case. Use CargarUsuarioConClave where
    // the text comes from somebody typing.
    EXPECT_FALSE(CargarUsuarioPorNombre(QStringLiteral("carla"), QStringLiteral("clave5"), u));
    EXPECT_EQ(u.IdUsuario, 0);
    EXPECT_FALSE(CargarUsuarioPorNombre(QString(), QString(), u));
    // With the password always checked, an empty one is a wrong one.
    EXPECT_FALSE(CargarUsuarioConClave(QStringLiteral("carla"), QString(), u));
    EXPECT_FALSE(CargarUsuarioConClave(QStringLiteral("carla"), QStringLiteral("clave5"), u));
    EXPECT_TRUE(CargarUsuarioConClave(QStringLiteral("carla"), QStringLiteral("Clave5"), u));
    EXPECT_EQ(u.IdUsuario, id);
    // ExisteUsuario is stricter than the load by name: state 3 loads above but does not count as
    // existing here. It does once the state is back to 20.
    EXPECT_FALSE(ExisteUsuario(QStringLiteral("carla"))); // annulled
    SetEstadoUsuario(id, false, 20);
    EXPECT_TRUE(ExisteUsuario(QStringLiteral("Carla")));
    // State 22 takes the user out of the load by name as well, so this has to come last.
    SetEstadoUsuario(id, false, 22);
    EXPECT_FALSE(CargarUsuarioPorNombre(QStringLiteral("carla"), QString(), u));
}

TEST_F(UsuariosTest, NewUsersAreStoredHashedAndLinkedToActiveEntitiesAndBranches)
{
    TRUsuario u;
    // The literal is two spaces, O'Brien, one backslash and a space. It is stored as "O´Brien/":
    // spaces removed, the quote turned into an acute accent and the backslash into a slash.
    u.Usuario = QStringLiteral("  O'Brien\\ ");
    u.Nombre = QString(70, u'n');
    u.PassW = QStringLiteral("Clave6");
    u.IdPerfil = 30;
    u.Estado = 20;
    ASSERT_TRUE(InsertarUsuario(u));
    // The insert fills the caller's record: IdUsuario gets the new id, and PassW is replaced by
    // the hash, so the clear password is no longer there afterwards.
    EXPECT_EQ(u.IdUsuario, GetUltimoIdUsuario());
    EXPECT_TRUE(EsHashContrasenia(u.PassW));
    // Texts as the system writes its literals: trimmed, quote and backslash repaired, cut.
    EXPECT_EQ(t(valor("SELECT Usuario FROM Usuarios").toString()), "O´Brien/");
    EXPECT_EQ(valor("SELECT CHAR_LENGTH(Nombre) FROM Usuarios").toInt(), 60);
    // No seller was set in the record, and that is stored as NULL and not as 0.
    EXPECT_TRUE(valor("SELECT Id_EmpVendedor IS NULL FROM Usuarios").toBool());
    EXPECT_EQ(CantidadEntidadesUsuario(u.IdUsuario), 2);
    EXPECT_EQ(CantidadSucursalesUsuario(u.IdUsuario), 2);
    EXPECT_EQ(GetUltimaEntidadUsuario(u.IdUsuario), 30712345678123);
    EXPECT_EQ(GetUltimaSucursalUsuario(u.IdUsuario), 2);
    EXPECT_EQ(CantidadEntidadesUsuario(0), 0);

    // A failing insert leaves neither the user nor links behind, and no lock.
    exec("ALTER TABLE UsuariosSucursales ADD COLUMN Obligatoria INT NOT NULL");
    const int antes = cantidad("SELECT COUNT(*) FROM Usuarios");
    TRUsuario otro;
    otro.Usuario = QStringLiteral("otro");
    otro.PassW = QStringLiteral("x");
    EXPECT_FALSE(InsertarUsuario(otro));
    EXPECT_EQ(otro.IdUsuario, 0);
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Usuarios"), antes);
    // The two links are those of the first user.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosEntidades"), 2);
    EXPECT_EQ(CantidadUsuarios(), antes); // the connection is usable, nothing is locked
}

TEST_F(UsuariosTest, DeletingAUserKeepsItsEntityLinksAndDeniedPoints)
{
    const qint32 id = crearUsuario(QStringLiteral("borrable"), QStringLiteral("x"));
    const qint32 otro = crearUsuario(QStringLiteral("queda"), QStringLiteral("x"));
    // Gives both users rows in each table listed below. The second user shows later that the
    // changes stay within one Id_Usuario.
    for (qint32 u : { id, otro }) {
        // The profile comes first and the user second. This call fills the user's permissions and
        // action lists.
        ASSERT_TRUE(SetPerfilUsuario(20, u));
        ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(u, 3));
        exec(QStringLiteral(
            "INSERT INTO UsuariosAListsEspeciales (Id_Usuario, Id_AListEsp) VALUES (%1, 450)")
                 .arg(u));
        exec(QStringLiteral("INSERT INTO UsuariosSheduler (Id_Usuario) VALUES (%1)").arg(u));
    }
    // The order matters: the first six tables follow the state of the user, the last two do not.
    // The loops up to 6 depend on it, so a new table must go into the right group and the limit
    // must be adjusted.
    const char *tablas[] = { "Usuarios", "UsuariosSucursales", "UsuariosPermisos", "UsuariosALists",
        "UsuariosAListsEspeciales", "UsuariosSheduler", "UsuariosEntidades",
        "UsuariosPuntosDeVentasDenegados" };
    auto filas = [&](const char *tabla, qint32 u) {
        return cantidad(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id_Usuario = %2")
                            .arg(QLatin1String(tabla))
                            .arg(u));
    };
    // DISTINCT gives one value when all rows of the user agree. A table changed only in part would
    // give two values, such as 3 and 20, and fail.
    auto estados = [&](const char *tabla, qint32 u) {
        return columna(QStringLiteral("SELECT DISTINCT Estado FROM %1 WHERE Id_Usuario = %2")
                           .arg(QLatin1String(tabla))
                           .arg(u))
            .join(u',');
    };

    // Annulled: the same tables take the state.
    ASSERT_TRUE(SetEstadoUsuario(id, false, 3));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(t(estados(tablas[i], id)), "3") << tablas[i];
    EXPECT_EQ(t(estados("UsuariosEntidades", id)), "20");
    EXPECT_EQ(t(estados("UsuariosPuntosDeVentasDenegados", id)), "20");

    // With true the rows are removed and not marked; the state passed along is 0 here.
    ASSERT_TRUE(SetEstadoUsuario(id, true, 0));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(filas(tablas[i], id), 0) << tablas[i];
    EXPECT_EQ(filas("UsuariosEntidades", id), 2);
    EXPECT_EQ(filas("UsuariosPuntosDeVentasDenegados", id), 1);
    for (const char *tabla : tablas) // the other user is untouched
        EXPECT_GT(filas(tabla, otro), 0) << tabla;
    EXPECT_TRUE(SetEstadoUsuario(0, true, 0));
}

TEST_F(UsuariosTest, LinksOfOneUser)
{
    const qint32 id = crearUsuario(QStringLiteral("links"), QStringLiteral("x"));
    // An id of 0 on either side is refused, so no link without a user or without an entity is
    // written.
    EXPECT_FALSE(InsertarUsuarioEntidad(id, 0));
    EXPECT_FALSE(InsertarUsuarioSucursal(0, 1));
    ASSERT_TRUE(InsertarUsuarioEntidad(id, 77));
    // 77 is smaller than the other entity numbers' maximum, so "last" means the link added most
    // recently and not the highest number.
    EXPECT_EQ(GetUltimaEntidadUsuario(id), 77);
    EXPECT_EQ(CantidadEntidadesUsuario(id), 3);
    // Linked twice: two rows, one entity and one branch all the same.
    ASSERT_TRUE(InsertarUsuarioEntidad(id, 77));
    ASSERT_TRUE(InsertarUsuarioSucursal(id, 1));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM UsuariosEntidades "
                                      "WHERE Id_Usuario = %1 AND Id_Entidad = 77")
                           .arg(id)),
        2);
    EXPECT_EQ(CantidadSucursalesUsuario(id), 2);
    // The entities are 5, 30712345678123 and 77. The second row for 77 does not raise the count,
    // because different entities are counted and not rows.
    EXPECT_EQ(CantidadEntidadesUsuario(id), 3);
    // Here the state comes before the entity, while the functions for branches and points of sale
    // take their number right after the user. Both rows of 77 are annulled, so the count drops
    // from 3 to 2.
    ASSERT_TRUE(SetEstadoUsuarioEntidad(id, false, 3, 77)); // annulled rows do not count
    EXPECT_EQ(CantidadEntidadesUsuario(id), 2);
    EXPECT_EQ(GetUltimaEntidadUsuario(id), 30712345678123);
    ASSERT_TRUE(SetEstadoUsuarioSucursal(id, 2, true, 0));
    // Removing branch 2 leaves the two rows of branch 1, which count as one.
    EXPECT_EQ(CantidadSucursalesUsuario(id), 1);
    EXPECT_EQ(GetUltimaSucursalUsuario(id), 1);
    ASSERT_TRUE(InsertarUsuarioPtoVtaDenegado(id, 4));
    ASSERT_TRUE(SetEstadoUsuarioPtoVtaDenegado(id, 4, false, 22));
    EXPECT_EQ(cantidad("SELECT Estado FROM UsuariosPuntosDeVentasDenegados"), 22);
    // Point 0 reports success but must not act as "all points": the row for point 4 is still there
    // afterwards.
    EXPECT_TRUE(SetEstadoUsuarioPtoVtaDenegado(id, 0, true, 0));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosPuntosDeVentasDenegados"), 1);
}

TEST_F(UsuariosTest, ActivityLogRowsAndTheNoUsersLogFlag)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Points the settings file to the temporary folder. It has to be set before InicializarIni()
    // so that the test does not use the real one.
    FijarRutaPrograma(dir.filePath(QStringLiteral("Corvanta")));
    InicializarIni();
    // Cleans up even when an ASSERT leaves the test early. It is declared after dir and so
    // destroyed before it: the settings are closed while their folder still exists.
    struct Limpieza
    {
        ~Limpieza()
        {
            FinalizarIni();
            FijarRutaPrograma(QString());
        }
    } limpieza;

    UsuarioActual.IdUsuario = 7;
    UsuarioActual.Usuario = QStringLiteral("maria");
    RegistrarLogUsuario(QStringLiteral("Inicio de sesion"), QString(), 0, 0);
    RegistrarLogUsuario(
        QStringLiteral("Alta Comprobante"), QStringLiteral("COMPROBANTES"), 9000000000, 20);
    RegistrarLogUsuario(QString(), QStringLiteral("EMPRESAS"), 1, 1); // no action: nothing
    RegistrarLogUsuario(QString(90, u'a'));
    // Three rows for four calls, since the one without an action writes nothing. The 90 letters
    // are cut to 80, a missing table name is stored as an empty text and not as NULL, and the key
    // 9000000000 needs 64 bits.
    EXPECT_EQ(t(columna("SELECT CONCAT(Id_Usuario, '|', Accion, '|', IFNULL(Tabla, 'NULL'), '|', "
                        "Id_KeyTabla, '|', EstadoTabla) FROM UsuariosLog ORDER BY Id_UsuarioLog")
                      .join(u'\n')),
        "7|Inicio de sesion||0|0\n7|Alta Comprobante|COMPROBANTES|9000000000|20\n7|"
            + std::string(80, 'a') + "||0|0");
    EXPECT_FALSE(valor("SELECT FechaAlta IS NULL FROM UsuariosLog LIMIT 1").toBool());

    // The session's end is written before the main connection closes.
    RegistrarServiciosUsuario();
    exec("DELETE FROM UsuariosLog");
    DtMod->MyConnection->close();
    EXPECT_EQ(t(columna("SELECT Accion FROM UsuariosLog").join(u',')), "Fin de sesion");
    // Has to be open again for the next close to have an effect.
    ASSERT_TRUE(DtMod->MyConnection->open());
    // Nobody logged in yet: no session to end.
    UsuarioActual.IdUsuario = 0;
    exec("DELETE FROM UsuariosLog");
    DtMod->MyConnection->close();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM UsuariosLog").toInt(), 0);
    ASSERT_TRUE(DtMod->MyConnection->open());
    UsuarioActual.IdUsuario = 7;

    // The value is read without regard to case and surrounding spaces, so " si " switches the log
    // off.
    ASSERT_TRUE(
        EscribirIniString(IniSeccion, QStringLiteral("NoUsersLog"), QStringLiteral(" si ")));
    exec("DELETE FROM UsuariosLog");
    RegistrarLogUsuario(QStringLiteral("Inicio de sesion"));
    RegistrarLogUsuario(QStringLiteral("Alta Articulo"), QStringLiteral("ARTICULOS"), 3, 0);
    // The flag also holds back the row that closing would write, hence 0 rows after two calls and
    // one close.
    DtMod->MyConnection->close();
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM UsuariosLog"), 0);

    // A database error reaches the caller.
    ASSERT_TRUE(DtMod->MyConnection->open());
    // Logging must be on again, or the call below would return before it reached the missing table
    // and nothing would be thrown.
    ASSERT_TRUE(EscribirIniString(IniSeccion, QStringLiteral("NoUsersLog"), QStringLiteral("NO")));
    exec("DROP TABLE UsuariosLog");
    EXPECT_THROW(RegistrarLogUsuario(QStringLiteral("Inicio de sesion")), platform::DatabaseError);
}
