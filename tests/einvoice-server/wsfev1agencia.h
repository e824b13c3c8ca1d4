#pragma once

#include "soapstandin.h"

#include <QMap>

#include <functional>
#include <mutex>
#include <optional>
#include <tuple>

namespace standin {

// The agency's domestic-voucher service with its books: authorises the next number of each
// point of sale and type, answers the last authorised number and the query of one voucher with
// every field it stored; it can reject or lose (authorise, then drop the answer) the next
// authorisation.
class Wsfev1Agencia
{
public:
    struct Comprobante
    {
        std::int32_t ptoVta = 0, cbteTipo = 0, concepto = 0, docTipo = 0;
        qint64 nro = 0, docNro = 0;
        QString cbteFch, impTotal, impTotConc, impNeto, impOpEx, impTrib, impIVA;
        QString fchServDesde, fchServHasta, fchVtoPago, monId, monCotiz;
        QList<QStringList> iva; // Id, BaseImp, Importe
        QList<QStringList> tributos; // Id, Desc, BaseImp, Alic, Importe
        QString cae, fchVto;
    };

    explicit Wsfev1Agencia(SSL_CTX *tls = nullptr);
    QString url() const { return m_servicio.url(); }
    SoapStandIn &servicio() { return m_servicio; }

    void fijarUltimo(std::int32_t ptoVta, std::int32_t tipo, qint64 nro);
    qint64 ultimo(std::int32_t ptoVta, std::int32_t tipo) const;
    // The code of the next approval (afterwards they are generated again).
    void fijarProximoCAE(const QString &cae);
    void rechazarProxima(const QString &observacion);
    void perderProxima();
    // Answers authorisations itself again after a test put another answer in its place.
    void responderComoAgencia();
    // Runs inside the next authorisation, before it is booked (a second workstation's moment).
    void alAutorizar(std::function<void()> f);
    // Authorisations received (booked or not) and vouchers booked.
    int solicitudes() const;
    std::optional<Comprobante> comprobante(
        std::int32_t ptoVta, std::int32_t tipo, qint64 nro) const;
    // Books a voucher as authorised by someone else (another program, another workstation).
    void registrar(Comprobante c);

private:
    QByteArray autorizar(const QDomElement &op, bool &drop);
    QByteArray ultimoAutorizado(const QDomElement &op);
    QByteArray consultar(const QDomElement &op);

    using Clave = std::tuple<std::int32_t, std::int32_t, qint64>;
    mutable std::mutex m_mutex;
    QMap<std::pair<std::int32_t, std::int32_t>, qint64> m_ultimos;
    QMap<Clave, Comprobante> m_libro;
    QString m_proximoCAE;
    QString m_rechazo;
    bool m_perder = false;
    std::function<void()> m_alAutorizar;
    int m_solicitudes = 0;
    qint64 m_secuencia = 76000000000000;
    SoapStandIn m_servicio;
};

} // namespace standin
