#pragma once
// The tax agency on loopback for the e-invoicing tests.

#include "tests/einvoice-server/soapstandin.h"
#include "tests/einvoice-server/testpki.h"
#include "tests/einvoice-server/wsaastandin.h"
#include "tests/einvoice-server/wsfev1agencia.h"
#include "tests/support/arranqueprueba.h"

#include <QList>
#include <QTemporaryDir>
#include <memory>

namespace pruebas {

// The agency's loopback stand-ins (login, domestic with its books, export) with the Tributel
// library as the start-up registered it (on a copy of the registry, the test's own), a
// certificate made by a test authority, and the ini addresses, certificate and production mode
// of the points of sale given.
class AgenciaPrueba
{
protected:
    // Needs the company database connected and the entity current.
    void iniciarAgencia(qint64 idEntidad, const QList<qint32> &ptosVta);
    void terminarAgencia();

    QString carpetaCert() const { return m_dirAgencia.path() + QStringLiteral("/certs"); }
    QString certificado() const { return carpetaCert() + QStringLiteral("/pv1.crt"); }
    QString log() const;
    // The request outlines of an operation the export stand-in received, in order.
    QList<QStringList> pedidosFEX(const QString &operacion) const
    {
        QList<QStringList> r;
        for (const auto &q : fex->requests()) {
            QString op;
            const QStringList o = standin::outline(q.body, &op);
            if (op == operacion)
                r << o;
        }
        return r;
    }

    standin::TestPki *pki = nullptr; // shared by the suite
    std::unique_ptr<standin::WsaaStandIn> wsaa;
    std::unique_ptr<standin::Wsfev1Agencia> agencia;
    std::unique_ptr<standin::SoapStandIn> fex;

private:
    QTemporaryDir m_dirAgencia;
    std::unique_ptr<testsupport::RegistroDeClasesPropio> m_registro;
};

// Answers of the export service's stand-in: an approval of that code and number, and the last
// authorised number.
inline QByteArray AprobacionFEX(const QByteArray &cae, const QByteArray &nro)
{
    return "<FEXResultAuth><Id>1</Id><Cuit>20111111112</Cuit><Cbte_tipo>19</Cbte_tipo>"
           "<Punto_vta>4</Punto_vta><Cbte_nro>"
        + nro + "</Cbte_nro><Cae>" + cae
        + "</Cae><Fch_venc_Cae>20261224</Fch_venc_Cae><Fch_cbte>20261214</Fch_cbte>"
          "<Resultado>A</Resultado><Reproceso>N</Reproceso><Motivos_Obs></Motivos_Obs>"
          "</FEXResultAuth><FEXErr><ErrCode>0</ErrCode><ErrMsg>OK</ErrMsg></FEXErr>";
}
inline QByteArray UltimoFEX(int n)
{
    return "<FEXResult_LastCMP><Cbte_nro>" + QByteArray::number(n)
        + "</Cbte_nro><Cbte_fecha>20261210</Cbte_fecha></FEXResult_LastCMP><FEXErr><ErrCode>0"
          "</ErrCode><ErrMsg>OK</ErrMsg></FEXErr>";
}

} // namespace pruebas
