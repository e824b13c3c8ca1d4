#pragma once
// The tax agency on loopback for the e-invoicing tests.

#include "tests/einvoice-server/soapstandin.h"
#include "tests/einvoice-server/testpki.h"
#include "tests/einvoice-server/wsaastandin.h"
#include "tests/einvoice-server/wsfev1agencia.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

namespace pruebas {

// The agency's loopback stand-ins (login, domestic with its books, export) with the Tributel
// library registered in a registry file of the test's, a certificate made by a test authority,
// and the ini addresses, certificate and production mode of the points of sale given.
class AgenciaPrueba
{
protected:
    // Needs the company database connected and the entity current.
    void iniciarAgencia(qint64 idEntidad, const QList<qint32> &ptosVta);
    void terminarAgencia();

    QString carpetaCert() const { return m_dirAgencia.path() + QStringLiteral("/certs"); }
    QString certificado() const { return carpetaCert() + QStringLiteral("/pv1.crt"); }
    QString log() const;

    standin::TestPki *pki = nullptr; // shared by the suite
    std::unique_ptr<standin::WsaaStandIn> wsaa;
    std::unique_ptr<standin::Wsfev1Agencia> agencia;
    std::unique_ptr<standin::SoapStandIn> fex;

private:
    QTemporaryDir m_dirAgencia;
};

} // namespace pruebas
