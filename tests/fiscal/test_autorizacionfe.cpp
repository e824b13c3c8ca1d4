// Electronic authorisation of stored vouchers against the agency's stand-ins.

#include "fe_prueba.h"

#include "fiscal/autorizacionfe.h"
#include "foundation/kzini.h"
#include "platform/com/classregistry.h"
#include "platform/com/comruntime.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <future>
#include <thread>

using namespace pruebas;

namespace {

// Paths of an outline under a prefix, the prefix taken off.
QStringList bajo(const QStringList &outline, const QString &prefijo)
{
    // The slash belongs to the match, so a prefix does not catch a longer element name that starts
    // alike; the extra 1 takes it off, leaving "Concepto=1" from ".../FECAEDetRequest/Concepto=1".
    QStringList r;
    for (const QString &l : outline)
        if (l.startsWith(prefijo + '/'))
            r << l.mid(prefijo.size() + 1);
    return r;
}

// Shared steps of the tests below: one authorisation with its message boxes scripted, and the
// voucher part of the last request sent.
class AutorizacionFETest : public FETest
{
protected:
    // Authorises and hands back the texts the user saw.
    bool autorizar(qint32 id, QStringList *textos = nullptr)
    {
        // The script lives only for this call, so the texts are those of this attempt. A caller
        // that passes no list expects a quiet approval: any box shown along with success fails the
        // test.
        MsjGuion guion;
        const bool ok = AutorizarComprobanteFE(id);
        if (textos)
            *textos = guion.textos();
        else
            EXPECT_TRUE(guion.pedidos().empty() || !ok) << guion.textos().join('|').toStdString();
        return ok;
    }
    // The fields of the last authorisation request's voucher, without the leading path.
    QStringList detalle()
    {
        // Takes the most recent request, so after several attempts the earlier ones do not count;
        // with none sent the list is empty.
        const auto todos = enviados(QStringLiteral("FECAESolicitar"));
        return todos.isEmpty()
            ? QStringList()
            : bajo(todos.back(), QStringLiteral("FeCAEReq/FeDetReq/FECAEDetRequest"));
    }
};

// Walks through the search for the certificate and its key: the point of sale's own file, then the
// CrtDefault of the ini, then the box that names what is missing. The steps build on each other,
// since settings and files changed in one are still there in the next.
TEST_F(AutorizacionFETest, CertificateOfThePointOfSaleThenTheDefaultAndTheMissingFileBoxes)
{
    MsjGuion guion;
    // Point of sale 0 is refused without a box.
    EXPECT_FALSE(VerificarCertificadoFE(0));
    EXPECT_TRUE(guion.pedidos().empty());

    SetTestFE(kPtoVtaFE, true);
    ASSERT_TRUE(VerificarCertificadoFE(kPtoVtaFE));
    EXPECT_EQ(EstadoFE().certificado, certificado());
    EXPECT_EQ(EstadoFE().clave, carpetaCert() + "/pv1.Key");
    EXPECT_TRUE(EstadoFE().testing);

    // Without a file of its own: the ini's CrtDefault, its key found as ".key" too.
    const QString otra = carpetaCert() + "/defecto/empresa con blancos.crt";
    QDir().mkpath(carpetaCert() + "/defecto");
    ASSERT_TRUE(QFile::copy(certificado(), otra));
    ASSERT_TRUE(QFile::copy(
        carpetaCert() + "/pv1.Key", carpetaCert() + "/defecto/empresa con blancos.key"));
    // A path that is set but leads to no file counts like none at all, so the default is taken.
    SetCrtFE(kPtoVtaFE, carpetaCert() + "/no-existe.crt");
    EscribirIniString(IniSeccion, "CrtDefault", otra);
    ASSERT_TRUE(VerificarCertificadoFE(kPtoVtaFE));
    EXPECT_EQ(EstadoFE().certificado, otra);
    EXPECT_EQ(EstadoFE().clave, carpetaCert() + "/defecto/empresa con blancos.key");

    // A folder is not a certificate (the stored value empty gives the program's folder).
    SetCrtFE(kPtoVtaFE, QString());
    // The default certificate is still there and only its key goes, so the box must complain about
    // the key. It names the file with the ending ".Key", although the one removed ended in ".key".
    QFile::remove(carpetaCert() + "/defecto/empresa con blancos.key");
    EXPECT_FALSE(VerificarCertificadoFE(kPtoVtaFE));
    EXPECT_EQ(guion.ultimo().texto,
        "No se encuentra la clave del Certificado KEY : " + carpetaCert()
            + "/defecto/empresa con blancos.Key\r           Comuníquese con el Depto.Técnico.      "
              "  ");
    EXPECT_EQ(guion.ultimo().tipo, MsjTipo::Error);

    // Now neither file exists, and the box names the default one rather than the point of sale's.
    EscribirIniString(IniSeccion, "CrtDefault", carpetaCert() + "/tampoco.crt");
    EXPECT_FALSE(VerificarCertificadoFE(kPtoVtaFE));
    EXPECT_EQ(guion.ultimo().texto,
        "No se encuentra el Certificado CRT : " + carpetaCert()
            + "/tampoco.crt\r          Comuníquese con el Depto.Técnico.        ");

    // No default either: the box names the point of sale's own file.
    EscribirIniString(IniSeccion, "CrtDefault", QString());
    SetCrtFE(kPtoVtaFE, carpetaCert() + "/propio.crt");
    EXPECT_FALSE(VerificarCertificadoFE(kPtoVtaFE));
    EXPECT_EQ(guion.ultimo().texto,
        "No se encuentra el Certificado CRT : " + carpetaCert()
            + "/propio.crt\r          Comuníquese con el Depto.Técnico.        ");

    // Nothing reaches the agency without a certificate.
    const qint32 id = guardarFE({});
    guion.limpiar();
    EXPECT_FALSE(AutorizarComprobanteFE(id));
    // The two counters are added so that one check covers both the login and the invoicing
    // service.
    EXPECT_EQ(wsaa->calls() + agencia->servicio().calls(), 0);
    EXPECT_EQ(nro(id), "Sin Autorizar");
}

// Each case stores a voucher, authorises it and compares the fields that went out. The cases
// change only what they are about; the rest comes from the defaults of TComprobanteFE.
TEST_F(AutorizacionFETest, RequestContentsFollowTheVoucher)
{
    struct Caso
    {
        const char *nombre;
        TComprobanteFE v;
        QStringList esperado; // fields that must be in the request's voucher, in order
        QStringList ausentes; // element names that must not be there
    };
    // The defaults as they are: 1000 net plus 210 of VAT make 1210.
    TComprobanteFE ri;
    TComprobanteFE cf1000;
    cf1000.condIVA = 1;
    // Exactly 1000 is still sent without identifying the customer, as DocTipo 99 and DocNro 0. The
    // parts add up: 826.45 + 173.55.
    cf1000.total = "1000";
    cf1000.neto = "826.45";
    cf1000.iva = { { 5, "826.45", "173.55" } };
    TComprobanteFE cf100001 = cf1000;
    // One cent more and the customer's document goes out, with the dashes of the stored text taken
    // off: "20-11111111-2" is sent as 20111111112.
    cf100001.total = "1000.01";
    cf100001.cuit = "20-11111111-2";
    TComprobanteFE cfSinDoc = cf100001;
    // Above the limit with no document stored: the type stays 96 and the number is sent as 0.
    cfSinDoc.cuit = "";
    TComprobanteFE conceptos;
    // With this flag the request says Concepto 2 and gains the service dates, both equal to the
    // voucher's date, and the payment due date.
    conceptos.concepto = true;
    TComprobanteFE cortes;
    cortes.tipo = 18; // Nota-Credito-A
    // Amounts are cut to two decimals, not rounded: 10.999 goes out as 10.99, 9.099 as 9.09 and
    // 0.005 as 0. The exchange rate keeps its six decimals.
    cortes.total = "10.999";
    cortes.neto = "9.099";
    cortes.noGravado = "0.005";
    cortes.divisa = "D";
    cortes.cotizacion = "1050.123456";
    // The stored amounts are negative, but the request carries them without the sign: -1.9079
    // becomes 1.9. The second row is all zeros and is still expected in the request.
    cortes.iva = { { 5, "-9.099", "-1.9079" }, { 4, "0", "0" } };
    // The Id sent is the group, 2, and not the tax's own number, 7. The amount 3.0059 is cut to 3.
    cortes.tributos = { { 7, 2, "2.5", "100.009", "3.0059" }, { 8, 3, "1", "10", "0" } };
    TComprobanteFE claseC;
    // Class C sends no VAT block, although the default VAT row is still stored, and the untaxed
    // part goes into the net: 100 + 21.5 = 121.5, with ImpTotConc at 0.
    claseC.tipo = 14; // Factura-C
    claseC.total = "121.50";
    claseC.neto = "100";
    claseC.noGravado = "21.5";
    claseC.tributos = { { 7, 2, "1.5", "100", "1.5" } };
    TComprobanteFE otraDivisa;
    // A currency the client has no code for leaves MonId out of the request altogether.
    otraDivisa.divisa = "X";

    const Caso casos[] = {
        { "responsable inscripto", ri,
            { "Concepto=1", "DocTipo=80", "DocNro=30712345671", "CbteDesde=1", "CbteHasta=1",
                "CbteFch=20261214", "ImpTotal=1210", "ImpTotConc=0", "ImpNeto=1000", "ImpOpEx=0",
                "ImpTrib=0", "ImpIVA=210", "MonId=PES", "MonCotiz=1", "Iva", "Iva/AlicIva",
                "Iva/AlicIva/Id=5", "Iva/AlicIva/BaseImp=1000", "Iva/AlicIva/Importe=210" },
            { "FchServDesde", "FchServHasta", "FchVtoPago", "Tributos" } },
        { "consumidor final de 1000", cf1000, { "DocTipo=99", "DocNro=0", "ImpTotal=1000" }, {} },
        { "consumidor final de 1000,01", cf100001, { "DocTipo=96", "DocNro=20111111112" }, {} },
        { "consumidor final sin documento", cfSinDoc, { "DocTipo=96", "DocNro=0" }, {} },
        { "conceptos", conceptos,
            { "Concepto=2", "CbteFch=20261214", "FchServDesde=20261214", "FchServHasta=20261214",
                "FchVtoPago=20270113" },
            {} },
        { "importes cortados", cortes,
            { "ImpTotal=10.99", "ImpTotConc=0", "ImpNeto=9.09", "ImpTrib=3", "ImpIVA=1.9",
                "MonId=DOL", "MonCotiz=1050.123456", "Tributos/Tributo/Id=2",
                "Tributos/Tributo/BaseImp=100", "Tributos/Tributo/Alic=2.5",
                "Tributos/Tributo/Importe=3", "Iva/AlicIva/Id=5", "Iva/AlicIva/BaseImp=9.09",
                "Iva/AlicIva/Importe=1.9", "Iva/AlicIva/Id=4", "Iva/AlicIva/BaseImp=0",
                "Iva/AlicIva/Importe=0" },
            {} },
        { "clase C", claseC,
            { "ImpTotal=121.5", "ImpTotConc=0", "ImpNeto=121.5", "ImpTrib=1.5", "ImpIVA=0",
                "Tributos/Tributo/Id=2", "Tributos/Tributo/Importe=1.5" },
            { "Iva" } },
        { "divisa desconocida", otraDivisa, {}, { "MonId" } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const qint32 id = guardarFE(c.v);
        QStringList textos;
        // The texts are collected so that a failed case can show them; without the list an
        // approval with a box would count as an error.
        ASSERT_TRUE(autorizar(id, &textos)) << textos.join('|').toStdString();
        const QStringList sent = detalle();
        int desde = 0;
        for (const QString &campo : c.esperado) {
            // Each search starts after the last match. This checks the order, and it lets repeated
            // paths such as Iva/AlicIva/Id match one row after another. A missing field does not
            // move the start, so the following ones are still checked.
            const int en = sent.indexOf(campo, desde);
            EXPECT_GE(en, 0) << campo.toStdString() << " in " << sent.join(' ').toStdString();
            if (en >= 0)
                desde = en + 1;
        }
        for (const QString &falta : c.ausentes)
            for (const QString &campo : sent)
                EXPECT_FALSE(campo == falta || campo.startsWith(falta + '=')
                    || campo.startsWith(falta + '/'))
                    << campo.toStdString();
    }
    // The other-tax row of amount 0 was left out; its VAT twin of 0 was sent.
    EXPECT_EQ(enviados("FECAESolicitar").size(), int(std::size(casos)));
}

// Follows an approval into every place that keeps the number, then sends the same voucher again,
// and last repeats the approval in test mode.
TEST_F(AutorizacionFETest, ApprovalStoresCodeDueDateAndTheAgencysNumberEverywhere)
{
    // The agency knows point of sale 1 as 3 and voucher type 12 as 1. Its last number is 41, so
    // this voucher must become 42.
    agencia->fijarUltimo(3, 1, 41);
    // Quotes and a backslash would break or change a text pasted straight into an SQL statement,
    // so the code must come back exactly as sent.
    const QString codigo = QStringLiteral("7'6\"1\\2'3");
    agencia->fijarProximoCAE(codigo);
    const qint32 id = guardarFE({});
    // The local numerator stands at 9, far from 42, to show which of the two gives the number.
    exec("UPDATE NumeradoresComprobantes SET ProximoNro = 9 WHERE Id_PtoVta = 1 AND Tipo = 12");
    ASSERT_TRUE(autorizar(id));
    EXPECT_EQ(calc(id, "CAIE"), codigo);
    EXPECT_EQ(calc(id, "Autorizado"), "1");
    EXPECT_EQ(calc(id, "CAIEVto"), "2026-12-24");
    EXPECT_EQ(nro(id), "42");
    EXPECT_EQ(calc(id, "Numero"), "42");
    EXPECT_EQ(
        valor(QStringLiteral("SELECT NroComprobante FROM Ventas WHERE Id_Comprobante = %1").arg(id))
            .toString(),
        "42");
    EXPECT_EQ(
        valor(
            QStringLiteral("SELECT NroComprobante FROM CCEmpre WHERE Id_Comprobante = %1").arg(id))
            .toString(),
        "42");
    // The local numerator is the caller's to move.
    EXPECT_EQ(
        valor("SELECT ProximoNro FROM NumeradoresComprobantes WHERE Id_PtoVta = 1 AND Tipo = 12")
            .toInt(),
        9);
    EXPECT_EQ(agencia->comprobante(3, 1, 42)->cae, codigo);

    // Sent again: refused as already authorised, nothing goes out.
    QStringList textos;
    // Compared with the count after the second attempt, this shows that the refusal happens before
    // anything is sent.
    const int antes = agencia->solicitudes();
    EXPECT_FALSE(autorizar(id, &textos));
    EXPECT_EQ(textos.join('|'), "El comprobante ya está autorizado (CAE : " + codigo + ").");
    EXPECT_EQ(agencia->solicitudes(), antes);

    // Test mode keeps its own code text and takes the homologation service's number.
    SetTestFE(kPtoVtaFE, true);
    const qint32 prueba = guardarFE({});
    ASSERT_TRUE(autorizar(prueba));
    // The fixed text replaces the agency's code, while the number still comes from the service and
    // follows 42.
    EXPECT_EQ(calc(prueba, "CAIE"), "*** Modo Testing ***");
    EXPECT_EQ(nro(prueba), "43");

    // Neither the ticket nor the request holding it reaches the log.
    const QString texto = log();
    EXPECT_TRUE(texto.contains("Conectado a WSAA:" + wsaa->url())) << texto.toStdString();
    EXPECT_TRUE(texto.contains("Conectado a WSW :" + agencia->url()));
    EXPECT_FALSE(texto.contains("PD94bWwgdG9rZW4+"));
    EXPECT_FALSE(texto.contains("c2lnbg=="));
}

// Records, for each box, whether the series' lock was free while it was on screen.
class GuionQueMiraElBloqueo : public MsjGuion
{
public:
    // Must be set before the first box appears, because calling an empty std::function throws.
    std::function<bool()> libre;
    QList<bool> libres;
    std::optional<QMessageBox::StandardButton> responder(const MsjPedido &p) override
    {
        // Asked before the answer is given, while the client is still waiting on the box.
        libres << libre();
        return MsjGuion::responder(p);
    }
};

// A refusal must cost nothing: the voucher stays pending, its number stays free and the series is
// unlocked before the user is told. A total of zero is stopped before any request.
TEST_F(AutorizacionFETest, RejectionKeepsItPendingAndAZeroTotalSendsNothing)
{
    const qint32 id = guardarFE({});
    agencia->rechazarProxima("El CUIT del receptor no es válido");
    {
        GuionQueMiraElBloqueo guion;
        guion.libre = [&] {
            // The server gives 1 only when no connection holds the name, the asking one included,
            // so it does not matter which connection the client locks with.
            return valor("SELECT IS_FREE_LOCK('" + NombreBloqueoAutorizacionFE(kPtoVtaFE, 1) + "')")
                       .toInt()
                == 1;
        };
        EXPECT_FALSE(AutorizarComprobanteFE(id));
        EXPECT_EQ(guion.textos().join('|'), "El CUIT del receptor no es válido");
        EXPECT_EQ(guion.libres, QList<bool> { true }); // no box with the series locked
    }
    QStringList textos;
    EXPECT_EQ(nro(id), "Sin Autorizar");
    EXPECT_EQ(calc(id, "Autorizado"), "0");
    EXPECT_EQ(calc(id, "CAIE"), "NULL");
    // The next attempt sends the same number again.
    ASSERT_TRUE(autorizar(id));
    // The refused attempt used up no number, so the voucher becomes 1 although two requests were
    // sent.
    EXPECT_EQ(nro(id), "1");
    EXPECT_EQ(agencia->solicitudes(), 2);

    TComprobanteFE cero;
    // Only the total is zero; net and VAT keep their defaults of 1000 and 210, so it is the total
    // alone that stops the voucher.
    cero.total = "0";
    const qint32 idCero = guardarFE(cero);
    EXPECT_FALSE(autorizar(idCero, &textos));
    EXPECT_EQ(textos.join('|'), "El importe del comprobante no puede ser cero(0).");
    EXPECT_EQ(agencia->solicitudes(), 2);
}

// Answers damaged on their way: every one is a failure that says why, never a box without text
// nor an approval stored without its code, and the voucher stays pending; the next attempt,
// with the agency answering well again, authorises it.
TEST_F(AutorizacionFETest, ADamagedAnswerSaysWhyAndLeavesTheVoucherPending)
{
    // Builds an otherwise complete answer for voucher 1 of the series, so that each case differs
    // only in the header's result and in the end of the detail.
    const auto respuesta = [](const QByteArray &resultado, const QByteArray &detalle) {
        return "<FeCabResp><Cuit>20111111112</Cuit><PtoVta>3</PtoVta><CbteTipo>1</CbteTipo>"
               "<FchProceso>20261214120000</FchProceso><CantReg>1</CantReg><Resultado>"
            + resultado + "</Resultado><Reproceso>N</Reproceso></FeCabResp><FeDetResp>"
            + "<FECAEDetResponse><Concepto>1</Concepto><DocTipo>80</DocTipo><CbteDesde>1"
              "</CbteDesde><CbteHasta>1</CbteHasta><CbteFch>20261214</CbteFch>"
            + detalle + "</FECAEDetResponse></FeDetResp>";
    };
    const QString pendiente = QStringLiteral("queda pendiente");
    struct Caso
    {
        const char *nombre;
        QByteArray respuesta; // null: no result element at all
        QString dice; // a part of the box's text
    };
    // The first two cases have no text to look for: contains() with an empty string is true, so
    // for them it is enough that the box is not blank.
    const Caso casos[] = {
        { "sin resultado", QByteArray(), QString() },
        { "cortada", QByteArrayLiteral("<FeCabResp><Cuit>2011111"), QString() },
        { "rechazo sin observaciones", respuesta("R", "<Resultado>R</Resultado>"), pendiente },
        { "resultado desconocido", respuesta("?", "<Resultado>?</Resultado>"), pendiente },
        { "aprobado sin CAE",
            respuesta("A", "<Resultado>A</Resultado><CAE></CAE><CAEFchVto>20261224</CAEFchVto>"),
            QStringLiteral("no trae un CAE") },
        { "vencimiento que no es fecha",
            respuesta("A",
                "<Resultado>A</Resultado><CAE>76000000000123</CAE>"
                "<CAEFchVto>2026-99</CAEFchVto>"),
            QStringLiteral("no trae un CAE") },
    };
    // One voucher serves all the cases, which works only because each failure leaves it pending
    // for the next attempt.
    const qint32 id = guardarFE({});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        agencia->servicio().setResponder(QStringLiteral("FECAESolicitar"),
            [&c](const QDomElement &, bool &) { return c.respuesta; });
        QStringList textos;
        EXPECT_FALSE(autorizar(id, &textos));
        // Has to be an ASSERT: with no box shown, textos[0] below would read past the end of the
        // list.
        ASSERT_EQ(textos.size(), 1) << textos.join('|').toStdString();
        EXPECT_FALSE(textos[0].trimmed().isEmpty());
        EXPECT_TRUE(textos[0].contains(c.dice)) << textos[0].toStdString();
        EXPECT_EQ(nro(id), "Sin Autorizar");
        EXPECT_EQ(calc(id, "Autorizado"), "0");
        EXPECT_EQ(calc(id, "CAIE"), "NULL");
    }
    // The stand-in answering as the agency again.
    agencia->responderComoAgencia();
    ASSERT_TRUE(autorizar(id));
    EXPECT_EQ(nro(id), "1");
}

// The agency approved the voucher but its answer never arrived. The next attempt must ask for that
// number and take over the stored approval instead of requesting a second one.
TEST_F(AutorizacionFETest, ALostAnswerIsRecoveredWithoutSendingTwice)
{
    const qint32 id = guardarFE({});
    agencia->perderProxima();
    QStringList textos;
    EXPECT_FALSE(autorizar(id, &textos));
    ASSERT_EQ(textos.size(), 1);
    EXPECT_TRUE(textos[0].startsWith("No se recibió la respuesta de AFIP"))
        << textos[0].toStdString();
    EXPECT_EQ(nro(id), "Sin Autorizar");
    // The code exists at the agency although the voucher here is still pending; the recovery below
    // must store this same one.
    const QString cae = agencia->comprobante(3, 1, 1)->cae;

    ASSERT_TRUE(autorizar(id));
    // Still one request after two attempts: the second was settled with a single query.
    EXPECT_EQ(agencia->solicitudes(), 1);
    EXPECT_EQ(enviados("FECompConsultar").size(), 1);
    EXPECT_EQ(calc(id, "CAIE"), cae);
    EXPECT_EQ(nro(id), "1");

    // A lost request whose number another voucher got meanwhile is sent again with the next.
    const qint32 otro = guardarFE({});
    // Puts the row in the state of a lost attempt: number 2 noted, no approval.
    exec(QStringLiteral("UPDATE ComprobantesCalc SET Numero = '2' WHERE Id_Comp = %1").arg(otro));
    // Starts from a copy of voucher 1 and changes the number and the customer's document, so that
    // number 2 is taken at the agency by a voucher that is not this one.
    standin::Wsfev1Agencia::Comprobante ajeno = *agencia->comprobante(3, 1, 1);
    ajeno.nro = 2;
    ajeno.docNro = 20111111112;
    agencia->registrar(ajeno);
    ASSERT_TRUE(autorizar(otro));
    EXPECT_EQ(nro(otro), "3");
    EXPECT_EQ(agencia->solicitudes(), 2);
}

// A lock on the database server lets one workstation at a time authorise in a series. A second
// thread plays the other workstation and holds the lock for a given time, which covers a wait that
// succeeds, a voucher authorised by the other meanwhile, and a wait that runs out.
TEST_F(AutorizacionFETest, TwoWorkstationsTakeTurnsForOneSeries)
{
    const qint32 id = guardarFE({});
    const qint32 segundo = guardarFE({});
    const QString nombre = NombreBloqueoAutorizacionFE(kPtoVtaFE, 1);
    const QString base = databaseName();
    // The other workstation: authorising its own voucher (number 1) while this one waits, or
    // authorising this very voucher, or stuck past the time-out.
    const auto otroPuesto = [&](int ms, std::function<void(QSqlDatabase &)> trabajo) {
        // Signals that the other thread is past GET_LOCK. The helper returns only after that, so
        // the authorisation that follows finds the lock taken.
        std::promise<void> tomado;
        auto listo = tomado.get_future();
        // `ms` and `trabajo` are copied because the thread goes on after this helper has returned;
        // the lock and database names belong to the test and outlive it.
        std::thread t([&, ms, trabajo] {
            const QString con = QStringLiteral("puesto_b");
            {
                // The thread needs a connection of its own: a server lock belongs to the
                // connection that took it, and a Qt connection may be used only in the thread that
                // made it.
                QSqlDatabase otro = testsupport::openServerConnection(con, base);
                QSqlQuery q(otro);
                q.prepare("SELECT GET_LOCK(?, 5)");
                q.addBindValue(nombre);
                q.exec();
                tomado.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                // Done before the lock is released, so the waiting workstation must see its
                // result.
                trabajo(otro);
                q.prepare("SELECT RELEASE_LOCK(?)");
                q.addBindValue(nombre);
                q.exec();
            }
            // Stands outside the inner block because the connection and its query have to be
            // destroyed before the name can be removed.
            QSqlDatabase::removeDatabase(con);
        });
        listo.wait();
        return t;
    };

    // While holding the lock the other workstation takes number 1, as if it had authorised its own
    // voucher.
    std::thread t = otroPuesto(700, [&](QSqlDatabase &) {
        standin::Wsfev1Agencia::Comprobante suyo;
        suyo.ptoVta = 3;
        suyo.cbteTipo = 1;
        suyo.nro = 1;
        agencia->registrar(suyo);
    });
    QElapsedTimer reloj;
    reloj.start();
    const bool ok = autorizar(id);
    // Joined before the ASSERT: leaving the test with a thread that is still joinable would end
    // the whole program.
    t.join();
    ASSERT_TRUE(ok);
    EXPECT_GE(reloj.elapsed(), 600);
    // Shows that the last number is asked for after the lock is obtained; read before the wait it
    // would have given 1 again.
    EXPECT_EQ(nro(id), "2");
    EXPECT_EQ(agencia->solicitudes(), 1);

    // The other one authorised this very voucher meanwhile: read again, refused, nothing sent.
    t = otroPuesto(300, [&](QSqlDatabase &otro) {
        // Marks the waiting voucher itself as authorised, so the client has to read the row again
        // once it holds the lock.
        QSqlQuery q(otro);
        q.exec(QStringLiteral("UPDATE ComprobantesCalc SET Autorizado = TRUE, CAIE = '1' WHERE "
                              "Id_Comp = %1")
                   .arg(segundo));
    });
    QStringList textos;
    EXPECT_FALSE(autorizar(segundo, &textos));
    t.join();
    EXPECT_EQ(textos.join('|'), "El comprobante ya está autorizado (CAE : 1).");
    EXPECT_EQ(agencia->solicitudes(), 1);

    // Held past the wait (2 s): a clear refusal, nothing sent.
    const qint32 tercero = guardarFE({});
    // Holds the lock for 3 s, longer than the client waits, and does nothing else; the refusal
    // comes from the time-out alone.
    t = otroPuesto(3000, [](QSqlDatabase &) {});
    EXPECT_FALSE(autorizar(tercero, &textos));
    t.join();
    EXPECT_EQ(textos.join('|'),
        "Otro puesto está autorizando comprobantes de este punto de venta "
        "y tipo. Intente nuevamente en unos instantes.");
    EXPECT_EQ(agencia->solicitudes(), 1);
    EXPECT_EQ(nro(tercero), "Sin Autorizar");
}

// With the library no longer registered, the authorisation must end in a box that names it.
TEST_F(AutorizacionFETest, LibraryThatCannotBeLoadedIsReported)
{
    const qint32 id = guardarFE({});
    // An ASSERT, because with the library still registered the attempt below would test something
    // else.
    ASSERT_EQ(platform::com::UnregisterServerLibrary(QStringLiteral(TRIBUTEL_LIBRARY)),
        platform::com::S_OK);
    QStringList textos;
    EXPECT_FALSE(autorizar(id, &textos));
    EXPECT_EQ(textos.join('|'), "Error al cargar Tributel.dll");
}

} // namespace
