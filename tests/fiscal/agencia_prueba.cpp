#include "tests/fiscal/agencia_prueba.h"

#include "einvoice-server/tributellib.h"
#include "fiscal/autorizacionfe.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinregentidad.h"
#include "platform/com/classregistry.h"
#include "platform/com/comruntime.h"
#include "platform/settingsstore.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pruebas {

using namespace platform::com;

// A failed ASSERT returns from this method alone, so the caller must check for a fatal failure
// before going on.
void AgenciaPrueba::iniciarAgencia(qint64 idEntidad, const QList<qint32> &ptosVta)
{
    ASSERT_TRUE(m_dirAgencia.isValid());
    // Keeps a proxy configured on the machine from catching the loopback requests. Both spellings
    // are set because HTTP clients differ in which one they read.
    qputenv("no_proxy", "127.0.0.1");
    qputenv("NO_PROXY", "127.0.0.1");
    // The library as the start-up registered it, on a registry of the test's own.
    m_registro = std::make_unique<testsupport::RegistroDeClasesPropio>(m_dirAgencia.path());
    ASSERT_TRUE(m_registro->ok());
    ASSERT_FALSE(inprocServerPath(tributel::CLSID_wsfev1).isEmpty());
    ASSERT_TRUE(registryStore().setValue(QStringLiteral("Software\\Tributel"),
        QStringLiteral("CarpetaCache"), m_dirAgencia.path(),
        platform::SettingsStore::Kind::String));

    // One authority and certificate for the whole suite: making keys is slow.
    static QTemporaryDir carpetaPki;
    // Created on the first call and shared by later tests, so the pointer is not freed and its
    // directory is static as well.
    static standin::TestPki *pki
        = new standin::TestPki(carpetaPki.path(), QStringLiteral("Cinco SA"));
    this->pki = pki;
    QDir().mkpath(carpetaCert());
    // QFile::copy neither creates folders nor overwrites: the folder has to exist by now, and a
    // second start on the same fixture object would fail here.
    ASSERT_TRUE(QFile::copy(pki->certFile(), certificado()));
    ASSERT_TRUE(QFile::copy(pki->keyFile(), carpetaCert() + QStringLiteral("/pv1.Key")));
    wsaa = std::make_unique<standin::WsaaStandIn>(pki->caCert());
    agencia = std::make_unique<standin::Wsfev1Agencia>();
    fex = std::make_unique<standin::SoapStandIn>(standin::wsfexv1Shape());

    FijarRutaPrograma(m_dirAgencia.filePath(QStringLiteral("corvanta")));
    InicializarIni();
    InicializarLog();
    const QString s = QStringLiteral("FacturaElectronica");
    // Fills the plain and the Homologacion keys, such as URLWsaa and URLWsaaHomologacion, with the
    // same addresses, so either mode stays on loopback.
    for (const QString &sufijo : { QString(), QStringLiteral("Homologacion") }) {
        EscribirIniString(s, QStringLiteral("URLWsaa") + sufijo, wsaa->url());
        EscribirIniString(s, QStringLiteral("URLWsfev1") + sufijo, agencia->url());
        EscribirIniString(s, QStringLiteral("URLWsfexv1") + sufijo, fex->url());
    }
    EscribirIniString(s, QStringLiteral("EsperaAutorizacionFE"), QStringLiteral("2"));
    for (qint32 pv : ptosVta) {
        InicializarRegPtoVta(pv, idEntidad);
        SetTestFE(pv, false);
        SetCrtFE(pv, certificado());
    }
}

// The program's invoicing state is released while the servers still exist, and the private
// registry goes last, after everything that may use it.
void AgenciaPrueba::terminarAgencia()
{
    LimpiarEstadoFE();
    LiberarDtModWsFE();
    fex.reset();
    agencia.reset();
    wsaa.reset();
    FinalizarLog();
    FinalizarIni();
    m_registro.reset();
}

QString AgenciaPrueba::log() const
{
    QFile a(ArchivoLog());
    return a.open(QIODevice::ReadOnly) ? QString::fromLatin1(a.readAll()) : QString();
}

} // namespace pruebas
