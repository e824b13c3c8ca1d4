#pragma once
// Client of the registry web service IPadronesService (SOAP 1.1, rpc style, over HTTP or HTTPS
// with libcurl; certificates are always verified). Every answer is checked before a caller sees
// it: a fault, a transport error or an answer that does not read as the operation's result gives
// no value and the reason in UltimoError().

#include "foundation/importe.h"
#include "foundation/kzfechas.h"

#include <QByteArray>
#include <QString>
#include <optional>

// Where the service lies: the ini's "Padrones" section. `ServicioURL` gives the whole address;
// else "http://" + `ServicioHost` + ":" + `ServicioPuerto` (8090) + "/soap/IPadronesService".
// Empty when there is no host.
QString URLServicioPadrones();

struct TRespuestaPadronActivo
{
    bool Encontrado = false;
    qint32 IdPadronInfo = 0;
    TDateTime FPublicacion = 0;
    TDateTime FDesde = 0;
    TDateTime FHasta = 0;
    // Percent, as the service wrote them (at most nine decimals).
    TImporte Percepcion;
    TImporte Retencion;
};

class TPadronesService
{
public:
    explicit TPadronesService(QString url = URLServicioPadrones());

    // True when the registry of the date's month is published.
    std::optional<bool> VerificaPadron(TDateTime fecha, const QString &organismo);
    // The CUIT's current rates; Encontrado false when it is not in the active registry. An
    // answer about another CUIT, with a rate outside 0 to 100 or without its dates is refused.
    std::optional<TRespuestaPadronActivo> BuscarEnPadronActivo(
        const QString &organismo, const QString &cuit);

    QString UltimoError() const { return m_error; }

    static constexpr const char *Espacio = "urn:PadronesServiceIntf-IPadronesService";

private:
    // The answer's body element, or empty with m_error set.
    std::optional<QByteArray> llamar(const QString &operacion, const QByteArray &parametros);

    QString m_url;
    QString m_error;
};
