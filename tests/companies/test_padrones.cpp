// Gross-income registry look-ups against a loopback stand-in of the web service and a registry
// table on the private server.

#include "companies/padrones.h"
#include "companies/padronesservice.h"
#include "foundation/kzstring.h"
#include "platform/db/connection.h"
#include "tests/companies/padrones_prueba.h"
#include "tests/support/dtmodconnection.h"
#include "tests/support/msjguion.h"

namespace {

using PadronEmpresaTest = PadronesTest;

// Shows each row as province:perception/retention:state:start date:user, in order of insertion.
// IFNULL is needed because one NULL would turn the whole CONCAT into NULL.
const char *kFilas
    = "SELECT CONCAT(Id_Provincia, ':', Percepcion, '/', Retencion, ':', Estado, ':', "
      "IFNULL(FDesde, '-'), ':', IFNULL(Usuario, '-')) FROM Empresas_PercRet "
      "ORDER BY Id_EmpresaPercRet";

} // namespace

// Follows a look-up from the request to the stored row, first for province 2 and then for province
// 1, and checks that each registry leaves the other's rows alone.
TEST_F(PadronEmpresaTest, StoresTheNewRatesCutToTwoDecimalsAndMarksTheOldRow)
{
    const qint32 id
        = alta(QStringLiteral("C1"), QStringLiteral("Uno"), u'C', QStringLiteral("20-12345678-6"));
    // Both %1 places take the same id. The company starts with one live row in province 2, which
    // ARBA replaces, and one in province 1, which AGIP replaces.
    exec(QStringLiteral(
        "INSERT INTO Empresas_PercRet (Id_Empresa, Id_TipoTributo, Id_Provincia, "
        "Percepcion, Retencion, FPublicacion) VALUES (%1, 2, 2, 1, 1, '2026-01-01'), "
        "(%1, 2, 1, 4, 4, '2026-01-01')")
             .arg(id));
    UsuarioActual.Usuario = QStringLiteral("ana");
    publicado(QStringLiteral("2026-03"));
    // The third decimal is cut and not rounded: 3.459 must be stored as 3.45, where rounding would
    // give 3.46. The three-digit column then shows it as 3.450.
    enPadron(QStringLiteral("20123456786"), QStringLiteral("3.459"), QStringLiteral("1.5"));
    MsjGuion guion;
    guion.responderSi();
    EXPECT_TRUE(ActualizarPadronEmpresaArba(id, marzo()));
    EXPECT_EQ(guion.textos(),
        QStringList(QStringLiteral("Seguro de actualizar los porcentajes de Perc./Ret.?")));
    // The old row stays in the table with state 22 and the new one is added after it, carrying the
    // start of the month and the signed-in user.
    EXPECT_EQ(columna(kFilas),
        QStringList(
            { "2:1.000/1.000:22:-:-", "1:4.000/4.000:20:-:-", "2:3.450/1.500:20:2026-03-01:ana" }));
    // The service was asked for the 11 digits.
    const auto pedidos = servidor.requests();
    // The second request is the one that carries the CUIT, so the test stops here if there are not
    // exactly two.
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_EQ(valorPedido(pedidos[1].body, "CUIT"), QStringLiteral("20123456786"));
    EXPECT_EQ(valorPedido(pedidos[1].body, "Organismo"), QStringLiteral("ARBA"));
    TREmpresaPercRet r;
    // Two rows now exist for this company, tax and province; the load must return the live one
    // with 3.45 and not the replaced one with 1.
    ASSERT_TRUE(CargarPercRetEmpresa(id, 2, 2, r));
    EXPECT_EQ(r.Percepcion.toString(), QStringLiteral("3.45"));

    // The city registry replaces only its own rows; a "no" stores nothing.
    enPadron(QStringLiteral("20123456786"), QStringLiteral("0.5"), QStringLiteral("0"));
    // One answer for each of the two calls below: the "no" makes the first return false, and the
    // second stores the rates.
    guion.responderNo().responderSi();
    EXPECT_FALSE(ActualizarPadronEmpresaAgip(id, marzo()));
    EXPECT_TRUE(ActualizarPadronEmpresaAgip(id, marzo()));
    // A retention of 0 is a valid rate and is stored as 0.000. The ARBA row added earlier keeps
    // state 20.
    EXPECT_EQ(columna(kFilas),
        QStringList({ "2:1.000/1.000:22:-:-", "1:4.000/4.000:22:-:-",
            "2:3.450/1.500:20:2026-03-01:ana", "1:0.500/0.000:20:2026-03-01:ana" }));
}

TEST_F(PadronEmpresaTest, RefusesWhatCannotBeLookedUpAndNamesTheMonth)
{
    const qint32 bien
        = alta(QStringLiteral("C1"), QStringLiteral("Uno"), u'C', QStringLiteral("20123456786"));
    // The last digit of a CUIT is a check digit. For 20-12345678 the weighted sum is 148, whose
    // remainder by 11 is 5, and 11 - 5 gives 6, so an ending of 0 is wrong.
    const qint32 mal
        = alta(QStringLiteral("C2"), QStringLiteral("Dos"), u'C', QStringLiteral("20-12345678-0"));
    MsjGuion guion;
    // March is not published yet either, but the complaint is about the CUIT, so that check comes
    // first.
    EXPECT_FALSE(ActualizarPadronEmpresaArba(mal, marzo()));
    EXPECT_FALSE(ActualizarPadronEmpresaArba(bien, marzo())); // March not published
    publicado(QStringLiteral("2026-03"));
    EXPECT_FALSE(ActualizarPadronEmpresaArba(bien, marzo())); // not in the registry
    // An unknown company returns false without a message, which is why four calls leave three
    // texts.
    EXPECT_FALSE(ActualizarPadronEmpresaArba(999, marzo()));
    EXPECT_EQ(guion.textos(),
        QStringList({ QStringLiteral("El CUIT de la empresa es incorrecto."),
            QStringLiteral(
                "El Padrón de Marzo del 2026 no se encuentra disponible, comuníquese con su "
                "Administrador de Sistema."),
            QStringLiteral("El CUIT 20123456786 , no se encuentra en el padron actual.") }));
    EXPECT_EQ(cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_PercRet")), 0);
}

// Damages one part of an otherwise good answer at a time and checks that each case gives an error
// message and leaves the stored rates as they were.
TEST_F(PadronEmpresaTest, AMalformedAnswerChangesNothing)
{
    const qint32 id
        = alta(QStringLiteral("C1"), QStringLiteral("Uno"), u'C', QStringLiteral("20123456786"));
    exec(QStringLiteral("INSERT INTO Empresas_PercRet (Id_Empresa, Id_TipoTributo, Id_Provincia, "
                        "Percepcion, Retencion) VALUES (%1, 2, 2, 1, 1)")
             .arg(id));
    publicado(QStringLiteral("2026-03"));
    struct Caso
    {
        // que names the case in a failure, clave is the answer field to overwrite and valor its
        // new content; a clave of "*" replaces the whole answer.
        const char *que;
        QString clave, valor;
    };
    // The other CUIT has a correct check digit, so that case fails for not being the number asked
    // for. In "3,5" the decimal comma is what makes the rate unreadable.
    const Caso casos[] = {
        { "rate above 100", QStringLiteral("ImpPercepcion"), QStringLiteral("100.01") },
        { "negative rate", QStringLiteral("ImpRetencion"), QStringLiteral("-1") },
        { "rate not a number", QStringLiteral("ImpPercepcion"), QStringLiteral("3,5") },
        { "another CUIT", QStringLiteral("CUIT"), QStringLiteral("27222222228") },
        { "no validity date", QStringLiteral("FDesde"), QStringLiteral("") },
        { "no result", QStringLiteral("return"), QStringLiteral("quizás") },
        { "not XML", QStringLiteral("*"), QStringLiteral("<html><body>Error") },
        { "a fault", QStringLiteral("*"),
            QStringLiteral(
                "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/"
                "soap/envelope/\"><e:Body><e:Fault><faultcode>Server</faultcode>"
                "<faultstring>Base caída</faultstring></e:Fault></e:Body></e:Envelope>") },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.que);
        // Restores a good answer on each pass, so the damage of one case does not carry over to
        // the next.
        enPadron(QStringLiteral("20123456786"), QStringLiteral("3"), QStringLiteral("2"));
        {
            std::lock_guard<std::mutex> guard(padron.m);
            if (c.clave == QLatin1String("*"))
                padron.cuits[QStringLiteral("20123456786")] = { { c.clave, c.valor } };
            else
                padron.cuits[QStringLiteral("20123456786")][c.clave] = c.valor;
        }
        MsjGuion guion;
        // This yes would let the rates be stored if the question were ever asked, so a bad answer
        // getting that far would show up below.
        guion.responderSi();
        EXPECT_FALSE(ActualizarPadronEmpresaArba(id, marzo()));
        ASSERT_EQ(guion.pedidos().size(), 1u); // reported, never asked to store
        // A service fault passes on its own text, "Base caída"; the remaining cases share the
        // "Respuesta inválida" prefix.
        EXPECT_TRUE(guion.ultimo().texto.startsWith(QStringLiteral("Respuesta inválida"))
            || guion.ultimo().texto.contains(QStringLiteral("Base caída")))
            << t(guion.ultimo().texto);
        EXPECT_EQ(columna(kFilas), QStringList("2:1.000/1.000:20:-:-"));
    }
}

// Uses the service client directly, without a company or stored rates, to check its limit on the
// size of an answer.
TEST_F(PadronEmpresaTest, AnAnswerTooLargeForARegistryIsCutOffAsNoAnswer)
{
    TPadronesService servicio(servidor.url(QStringLiteral("/soap/IPadronesService")));
    enPadron(QStringLiteral("20123456786"), QStringLiteral("3"), QStringLiteral("2"));
    // The same look-up works first with a normal answer, so the failure further down can be put
    // down to size alone.
    const auto leida
        = servicio.BuscarEnPadronActivo(QStringLiteral("ARBA"), QStringLiteral("20123456786"));
    ASSERT_TRUE(leida.has_value()) << t(servicio.UltimoError());

    {
        std::lock_guard<std::mutex> guard(padron.m);
        // 5 * 1024 * 1024 is 5,242,880 characters, far more than an answer about one CUIT needs.
        padron.cuits[QStringLiteral("20123456786")]
            = { { QStringLiteral("*"), QString(5 * 1024 * 1024, u'x') } };
    }
    EXPECT_FALSE(
        servicio.BuscarEnPadronActivo(QStringLiteral("ARBA"), QStringLiteral("20123456786")));
    EXPECT_TRUE(servicio.UltimoError().startsWith(
        QStringLiteral("Sin respuesta del servicio de padrones: ")))
        << t(servicio.UltimoError());
}

// ---- Bulk ---------------------------------------------------------------------------------

TEST_F(PadronMasivoTest, FindsTheMonthsRowsThenReplacesEveryRowOfTheRegistry)
{
    MsjGuion guion;
    // Collects each progress call as a pair of done and total. Returning true lets the search go
    // on; the next test returns false to cancel it.
    std::vector<std::pair<int, int>> avance;
    const auto r = BuscarEmpresasEnPadron(PadronArba(), remota, marzo(), [&avance](int p, int t) {
        avance.emplace_back(p, t);
        return true;
    });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Publicado);
    EXPECT_FALSE(r->Cancelado);
    EXPECT_EQ(r->Encontradas, 1); // B's row is of February, D's does not end with the month
    EXPECT_EQ(r->CuitIncorrectos, 1);
    EXPECT_EQ(avance.size(), 4u);
    // Progress covers all four companies, including the ones that are not found or have a wrong
    // CUIT.
    EXPECT_EQ(avance.back(), std::make_pair(4, 4));
    // The search leaves its findings in a work table; "CS" is the class C followed by the change
    // mark S.
    EXPECT_EQ(
        columnaDtMod(
            "SELECT CONCAT(Codigo, ':', CUIT, ':', ClaseARBA, CambioUltPerARBA, ':', Percepcion, "
            "'/', Retencion) FROM Empresas_Percret_TMP"),
        QStringList("A:20-12345678-6:CS:2.300/1.750"));
    // Saving takes no list of companies: it works from the work table the search has just filled,
    // so the two calls must come in this order.
    EXPECT_TRUE(GuardarPadronEmpresas(PadronArba()));
    // The row of b goes to state 22 although b was not found, because saving retires the whole
    // registry's rows. The row of d belongs to province 1 and stays live, and a gets a new row.
    EXPECT_EQ(columna(QStringLiteral(
                  "SELECT CONCAT(Id_Empresa, ':', Id_Provincia, ':', Percepcion, ':', "
                  "Estado, ':', IFNULL(ClaseARBA, '-')) FROM Empresas_PercRet ORDER BY "
                  "Id_EmpresaPercRet")),
        QStringList({ QStringLiteral("%1:2:9.000:22:-").arg(b),
            QStringLiteral("%1:1:1.000:20:-").arg(d), QStringLiteral("%1:2:2.300:20:C").arg(a) }));
    EXPECT_TRUE(guion.textos().isEmpty());

    // The city registry matches on the first day only.
    const auto agip = BuscarEmpresasEnPadron(PadronAgip(), remota, marzo());
    ASSERT_TRUE(agip);
    // The work table now holds D alone, so the second search did not keep the row the first one
    // had left for A.
    EXPECT_EQ(
        columnaDtMod("SELECT CONCAT(Codigo, ':', ClaseAgip, Alta_BajaAgip, ':', Percepcion) FROM "
                     "Empresas_Percret_TMP"),
        QStringList("D:DB:0.750"));
    EXPECT_TRUE(GuardarPadronEmpresas(PadronAgip()));
    // D started with 1.000 in province 1, so finding 0.75 live shows that the city rate took its
    // place.
    EXPECT_EQ(
        cantidad(QStringLiteral("SELECT COUNT(*) FROM Empresas_PercRet WHERE Id_Provincia = 1 AND "
                                "Estado = 20 AND Percepcion = 0.75 AND Id_Empresa = %1")
                     .arg(d)),
        1);
}

TEST_F(PadronMasivoTest, CancelledOrUnpublishedStoresNothing)
{
    MsjGuion guion;
    const auto cancelado
        = BuscarEmpresasEnPadron(PadronArba(), remota, marzo(), [](int p, int) { return p < 2; });
    ASSERT_TRUE(cancelado);
    EXPECT_TRUE(cancelado->Cancelado);
    EXPECT_EQ(columnaDtMod("SELECT COUNT(*) FROM Empresas_Percret_TMP"), QStringList("0"));

    // Any day of the month will do: 2 April is reported as "Abril del 2026". An unpublished month
    // also returns a result, with Publicado false and a message.
    const auto abril = BuscarEmpresasEnPadron(PadronArba(), remota, QDateAFecha(QDate(2026, 4, 2)));
    ASSERT_TRUE(abril);
    EXPECT_FALSE(abril->Publicado);
    EXPECT_EQ(guion.textos(),
        QStringList(QStringLiteral(
            "El Padrón de Abril del 2026 no se encuentra disponible, comuníquese con "
            "su Administrador.")));
    // The two rows present from the start are still live, so neither search touched the stored
    // rates.
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_PercRet WHERE Estado = 20"), 2);
}

TEST_F(PadronMasivoTest, ConnectsToTheFirstRecordThatAnswers)
{
    const auto p = testsupport::serverParams();
    platform::Connection c;
    EXPECT_FALSE(ConectarServidorPadron(PadronArba(), c)); // no hosts set
    const QString seccion = QStringLiteral("Padron ARBA");
    // Record 1 refuses; record 2 is not reachable; record 3 is the test server.
    EscribirIniString(seccion, QStringLiteral("Servidor1"), p.host);
    EscribirIniString(seccion, QStringLiteral("Puerto1"), QString::number(p.port));
    EscribirIniString(seccion, QStringLiteral("Base1"), QStringLiteral("no_existe_padron"));
    EscribirIniString(seccion, QStringLiteral("Usuario1"), p.user);
    // Base and Usuario are left out of record 2 on purpose, so that the defaults can be checked
    // below.
    EscribirIniString(seccion, QStringLiteral("Servidor2"), QStringLiteral("127.0.0.1"));
    EscribirIniString(seccion, QStringLiteral("Puerto2"), QStringLiteral("1"));
    EscribirIniString(seccion, QStringLiteral("Servidor3"), p.host);
    EscribirIniString(seccion, QStringLiteral("Puerto3"), QString::number(p.port));
    EscribirIniString(seccion, QStringLiteral("Base3"), databaseName());
    EscribirIniString(seccion, QStringLiteral("Usuario3"), p.user);
    // The password is written in encrypted form, unlike the other settings.
    EscribirIniString(seccion, QStringLiteral("Clave3"), EncriptarTexto(p.password));
    // The list counts from 0, so index 1 is record 2, with the default database and user filled
    // in.
    EXPECT_EQ(ServidoresPadron(PadronArba())[1].Base, QStringLiteral("PadronArba"));
    EXPECT_EQ(ServidoresPadron(PadronArba())[1].Usuario, QStringLiteral("kzuser"));
    ASSERT_TRUE(ConectarServidorPadron(PadronArba(), c));
    // The database name shows that record 3 was the one used, after the first two had failed.
    EXPECT_EQ(c.database(), databaseName());
    c.close();
}

TEST(TasaPadron, CutsToTwoDecimalsAndRefusesWhatIsNoRate)
{
    struct Caso
    {
        // An empty salida means the text must be refused as a rate.
        const char *entrada, *salida;
    };
    // Both ends of the range, 0 and 100, are accepted. The range is checked on the full value:
    // 100.001 would be cut to 100.00 but is refused. 99.999999999 becomes 99.99, which rounding
    // would turn into 100.00.
    const Caso casos[] = { { "2.3", "2.30" }, { "1.759", "1.75" }, { "0", "0.00" },
        { "100", "100.00" }, { "99.999999999", "99.99" }, { "0.0099999999999", "0.00" },
        { "100.001", "" }, { "-0.5", "" }, { "abc", "" }, { "", "" } };
    for (const Caso &c : casos) {
        const auto tasa = detail::TasaPadron(QLatin1String(c.entrada));
        // A refused text is turned into an empty string, so one comparison serves both outcomes.
        EXPECT_EQ(tasa ? tasa->toString(2) : QString(), QLatin1String(c.salida)) << c.entrada;
    }
}

TEST_F(PadronMasivoTest, ARegistryDatabaseThatCannotAnswerLeavesNoResult)
{
    // Without its table the registry query fails, which differs from a month that is not
    // published.
    exec("DROP TABLE ArbaIB");
    MsjGuion guion;
    // A failed query gives no result at all, while a cancelled or unpublished search returns one
    // with its flags set.
    EXPECT_FALSE(BuscarEmpresasEnPadron(PadronArba(), remota, marzo()));
    ASSERT_EQ(guion.pedidos().size(), 1u);
    EXPECT_TRUE(
        guion.ultimo().texto.startsWith(QStringLiteral("No se pudo consultar el padrón: ")));
    EXPECT_EQ(cantidad("SELECT COUNT(*) FROM Empresas_PercRet WHERE Estado = 20"), 2);
}
