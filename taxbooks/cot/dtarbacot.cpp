/*
 * Answers small questions about the transport operations, each with a query for a single value,
 * and builds the address of the nomenclator. The look-ups hand their SQL to primerValor, which
 * returns text, and turn it into a number where one is wanted, so an empty result comes out as 0.
 * ServiciosCOT gives out the one object that its callers share.
 */
#include "taxbooks/cot/dtarbacot.h"

#include "foundation/dtmodfiltro.h"
#include "foundation/kzini.h"
#include "foundation/parametrossql.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"

#include <QUrlQuery>

namespace {

// The first column of the first row as text; empty without rows.
QString primerValor(const QStringList &sql, qint64 id = 0)
{
    auto q = ConsultaDtMod(sql);
    // An id of 0 stands for a statement without an :id parameter, so GetIdCOTComprobante has to
    // turn voucher 0 away before it calls.
    if (id != 0)
        q->paramByName(QStringLiteral("id")).setAsInteger(id);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

} // namespace

qint64 GetMaxIdCOT()
{
    return primerValor(
        { QStringLiteral("SELECT CAST(Id_COT AS CHAR(20))AS RESULT"), QStringLiteral("FROM COTS"),
            QStringLiteral("ORDER BY Id_COT DESC"), QStringLiteral("LIMIT 1;") })
        .toLongLong();
}

qint64 GetMaxNroIntCOT()
{
    return primerValor(
        { QStringLiteral("SELECT CAST(NroIntCOT AS CHAR(20))AS RESULT"),
            QStringLiteral("FROM COTS"), QStringLiteral("WHERE ") + ArmaFiltroSistema(97),
            QStringLiteral("ORDER BY NroIntCOT DESC"), QStringLiteral("LIMIT 1;") })
        .toLongLong();
}

QString GetUltimaPatenteCOT()
{
    return primerValor({ QStringLiteral("SELECT Patente AS RESULT"), QStringLiteral("FROM COTS"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(97), QStringLiteral("ORDER BY Id_COT DESC"),
        QStringLiteral("LIMIT 1;") });
}

qint64 GetIdCOTComprobante(qint64 idComprobante)
{
    if (idComprobante == 0)
        return 0;
    try {
        return primerValor(
            { QStringLiteral("SELECT Id_COT AS Result"), QStringLiteral("FROM COTSComprobantes"),
                QStringLiteral("WHERE (Id_Comp = :id)"),
                QStringLiteral("      AND NOT(Estado IN (3, 22));") },
            idComprobante)
            .toLongLong();
    } catch (const platform::DatabaseError &) {
        return 0;
    }
}

bool EsCodigoFinalCOT(const QString &codigo)
{
    // Blanks at the ends do not count: " 123456 " passes and "12345 " does not.
    return codigo.trimmed().size() == 6;
}

QUrl UrlBuscadorNomencladorCOT()
{
    QString host = LeerIniString(QStringLiteral("COT"), QStringLiteral("HostNomenclador"));
    if (host.isEmpty())
        host = QStringLiteral("www.arba.gov.ar");
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // The setting is read as an authority and not as a bare host, so it may carry a port, as in
    // "host:8443".
    url.setAuthority(host);
    url.setPath(QStringLiteral("/Aplicaciones/NomencladorTB/NomencladorTB.asp"));
    QUrlQuery consulta;
    consulta.addQueryItem(QStringLiteral("organismo"), QStringLiteral("AR"));
    url.setQuery(consulta);
    return url;
}

#include "taxbooks/cot/servicioscot.h"

TServiciosCOT &ServiciosCOT()
{
    // Built at the first call and kept until the program ends, so what one caller changes in it
    // the others see.
    static TServiciosCOT s;
    return s;
}
