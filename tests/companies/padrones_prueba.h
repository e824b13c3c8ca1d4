#pragma once
// A loopback stand-in of the registry web service and the ini that points at it; what the
// registry tests of the data module and of the forms share.

#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/parametrossql.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/companies/empresas_prueba.h"
#include "tests/einvoice-server/standinserver.h"
#include "tests/foundation/dialogos_prueba.h"
#include "tests/support/dtmodconnection.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <mutex>

// The service's answers, set by each test: the published months ("2026-03") and, by CUIT
// digits, the raw elements of the BuscarEnPadronActivo answer (an empty map: not in the
// registry; "*" replaces the whole body).
struct TPadronSimulado
{
    std::mutex m;
    QStringList mesesPublicados;
    QMap<QString, QMap<QString, QString>> cuits;
};

inline QByteArray respuestaSoap(const QByteArray &operacion, const QByteArray &elementos)
{
    return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/"
           "soap/envelope/\"><SOAP-ENV:Body><NS1:"
        + operacion + "Response xmlns:NS1=\"urn:PadronesServiceIntf-IPadronesService\">" + elementos
        + "</NS1:" + operacion + "Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

inline QString valorPedido(const QByteArray &cuerpo, const char *elemento)
{
    const QRegularExpression re(
        QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(QLatin1String(elemento)));
    return re.match(QString::fromUtf8(cuerpo)).captured(1);
}

class PadronesTest : public EmpresasTest
{
protected:
    void SetUp() override
    {
        EmpresasTest::SetUp();
        if (HasFatalFailure())
            return;
        FijarRutaPrograma(m_dir.filePath(QStringLiteral("Corvanta")));
        InicializarIni();
        EscribirIniString(QStringLiteral("Padrones"), QStringLiteral("ServicioURL"),
            servidor.url(QStringLiteral("/soap/IPadronesService")));
    }
    void TearDown() override
    {
        FinalizarIni();
        FijarRutaPrograma(QString());
        EmpresasTest::TearDown();
    }

    TPadronSimulado padron;
    standin::StandInServer servidor { [this](const standin::Request &r) {
        std::lock_guard<std::mutex> guard(padron.m);
        standin::Reply reply;
        if (r.soapAction.endsWith("#VerificaPadron")) {
            const QString mes = valorPedido(r.body, "Fecha").left(7);
            reply.body = respuestaSoap("VerificaPadron",
                padron.mesesPublicados.contains(mes) ? "<return>true</return>"
                                                     : "<return>false</return>");
        } else if (r.soapAction.endsWith("#BuscarEnPadronActivo")) {
            const auto valores = padron.cuits.value(valorPedido(r.body, "CUIT"));
            if (valores.contains(QStringLiteral("*"))) {
                reply.body = valores.value(QStringLiteral("*")).toUtf8();
                return reply;
            }
            QByteArray e;
            for (auto it = valores.cbegin(); it != valores.cend(); ++it)
                e += "<" + it.key().toUtf8() + ">" + it.value().toUtf8() + "</" + it.key().toUtf8()
                    + ">";
            reply.body = respuestaSoap("BuscarEnPadronActivo",
                e
                    + (valores.isEmpty() || valores.contains(QStringLiteral("return"))
                            ? ""
                            : "<return>true</return>")
                    + (valores.isEmpty() ? "<return>false</return>" : ""));
        } else {
            reply.status = 500;
        }
        return reply;
    } };

    // A found CUIT with the given rates, published on 2026-03-01 for March.
    void enPadron(const QString &cuit, const QString &perc, const QString &ret)
    {
        std::lock_guard<std::mutex> guard(padron.m);
        padron.cuits[cuit] = { { QStringLiteral("IdPadronInfo"), QStringLiteral("7") },
            { QStringLiteral("FPublicacion"), QStringLiteral("2026-02-25") },
            { QStringLiteral("FDesde"), QStringLiteral("2026-03-01") },
            { QStringLiteral("FHasta"), QStringLiteral("2026-03-31") },
            { QStringLiteral("ImpPercepcion"), perc }, { QStringLiteral("ImpRetencion"), ret } };
    }
    void publicado(const QString &mes)
    {
        std::lock_guard<std::mutex> guard(padron.m);
        padron.mesesPublicados << mes;
    }
    // The first column of every row, read on the main data module's connection (which holds the
    // temporary work tables).
    QStringList columnaDtMod(const QString &sql)
    {
        auto q = ConsultaDtMod({ sql });
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r;
    }
    static TDateTime marzo() { return QDateAFecha(QDate(2026, 3, 14)); }

private:
    QTemporaryDir m_dir;
};

// Four companies (A found in March, B only in February, C with a wrong CUIT, D ending mid-month)
// and the registry tables in the test's own database.
class PadronMasivoTest : public PadronesTest
{
protected:
    void SetUp() override
    {
        PadronesTest::SetUp();
        if (HasFatalFailure())
            return;
        // The registry database is this test's own database on the private server.
        for (const char *tabla : { "ArbaIB", "AgipIB" })
            exec(QStringLiteral(
                "CREATE TABLE %1 (Publicacion DATE, Desde DATE, Hasta DATE, CUIT CHAR(11), "
                "Clase CHAR(1), Alta_Baja CHAR(1), CambioUltPer CHAR(1), Percepcion FLOAT, "
                "Retencion FLOAT, GrupoPercepcion SMALLINT, GrupoRetencion SMALLINT)")
                     .arg(QLatin1String(tabla)));
        ASSERT_TRUE(testsupport::openOnTestServer(&remota, databaseName()))
            << t(remota.lastErrorText());
        publicado(QStringLiteral("2026-03"));
        a = alta(
            QStringLiteral("A"), QStringLiteral("Alfa"), u'C', QStringLiteral("20-12345678-6"));
        b = alta(QStringLiteral("B"), QStringLiteral("Beta"), u'P', QStringLiteral("27222222228"));
        c = alta(
            QStringLiteral("C"), QStringLiteral("Gama"), u'C', QStringLiteral("20-11111111-9"));
        d = alta(QStringLiteral("D"), QStringLiteral("Delta"), u'C', QStringLiteral("30500000003"));
        exec(
            "INSERT INTO ArbaIB VALUES "
            "('2026-02-20', '2026-03-01', '2026-03-31', '20123456786', 'C', 'A', 'S', 2.3, 1.759, "
            "1, 1), "
            "('2026-01-20', '2026-02-01', '2026-02-28', '27222222228', 'C', 'A', 'N', 9, 9, 1, 1), "
            "('2026-02-20', '2026-03-01', '2026-03-15', '30500000003', 'C', 'A', 'N', 5, 5, 1, 1)");
        exec("INSERT INTO AgipIB VALUES "
             "('2026-02-20', '2026-03-01', '2026-03-15', '30500000003', 'D', 'B', 'S', 0.75, 0.5, "
             "1, 1)");
        // B had a rate from the last registry; D one of the city registry.
        exec(QStringLiteral("INSERT INTO Empresas_PercRet (Id_Entidad, Id_Empresa, Id_TipoTributo, "
                            "Id_Provincia, Percepcion, Retencion) VALUES (%1, %2, 2, 2, 9, 9), "
                            "(%1, %3, 2, 1, 1, 1)")
                 .arg(kUno)
                 .arg(b)
                 .arg(d));
    }
    void TearDown() override
    {
        remota.close();
        PadronesTest::TearDown();
    }
    platform::Connection remota;
    qint32 a = 0, b = 0, c = 0, d = 0;
};
