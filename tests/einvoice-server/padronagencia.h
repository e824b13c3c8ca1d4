#pragma once

#include "soapstandin.h"

#include <QMap>

#include <mutex>

namespace standin {

// The agency's taxpayer registry: answers getPersona from the taxpayers the test enrolled; an
// unknown CUIT comes back without a person and with the registry's reason.
class PadronAgencia
{
public:
    struct Persona
    {
        QString tipoPersona = QStringLiteral("JURIDICA");
        QString estado = QStringLiteral("ACTIVO");
        QString nombre, apellido, razonSocial;
        QString direccion, localidad, codPostal;
        int idProvincia = 0;
        QString provincia;
        QString condicionIVA;
    };

    PadronAgencia();
    QString url() const { return m_servicio.url(); }
    SoapStandIn &servicio() { return m_servicio; }

    void inscribir(qint64 cuit, Persona p);
    // The request outlines of getPersona, in order.
    QList<QStringList> consultas() const;

private:
    QByteArray getPersona(const QDomElement &op);

    mutable std::mutex m_mutex;
    QMap<qint64, Persona> m_personas;
    SoapStandIn m_servicio;
};

// The agency's voucher check: confirms a voucher only when issuer, point of sale, type, number,
// date, total and code match one the test booked as genuine.
class WscdcAgencia
{
public:
    struct Comprobante
    {
        qint64 cuitEmisor = 0;
        int ptoVta = 0, tipo = 0;
        qint64 nro = 0;
        QString fecha, total, cae;
    };

    WscdcAgencia();
    QString url() const { return m_servicio.url(); }
    SoapStandIn &servicio() { return m_servicio; }

    void registrar(const Comprobante &c);
    QList<QStringList> consultas() const;

private:
    QByteArray constatar(const QDomElement &op);

    mutable std::mutex m_mutex;
    QList<Comprobante> m_libro;
    SoapStandIn m_servicio;
};

} // namespace standin
