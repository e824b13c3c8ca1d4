#include "session/inicio.h"

#include "foundation/appmsg.h"
#include "foundation/dtmod.h"
#include "foundation/kzini.h"
#include "foundation/kzlog.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "session/conexionservidor.h"
#include "session/creacionbase.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

const QString kTitulo = QStringLiteral("Corvanta");
const QString kOpcionSalir = QStringLiteral("--quit-after");

std::unique_ptr<QMainWindow> &Ventana()
{
    static std::unique_ptr<QMainWindow> ventana;
    return ventana;
}

int LeerMilisegundos(const QString &texto)
{
    bool ok = false;
    const int n = texto.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// Moves the open connection into the company database and remembers it for later reconnects.
bool UsarBase(const QString &base)
{
    QSqlQuery q(DtMod->MyConnection->sqlDatabase());
    if (!q.exec(QStringLiteral("USE `%1`").arg(base))) {
        DetenerInicio(QStringLiteral("No se pudo abrir la base de datos %1: %2")
                          .arg(base, q.lastError().databaseText()));
        return false;
    }
    DtMod->MyConnection->setDatabase(base);
    return true;
}

void CrearVentanaPrincipal()
{
    DesactivarEnterComoTab();
    auto ventana = std::make_unique<QMainWindow>();
    ventana->setObjectName(QStringLiteral("FrmPrincipal"));
    ventana->setWindowTitle(kTitulo);
    ventana->resize(1024, 700);
    auto *base = new QLabel(ventana.get());
    base->setObjectName(QStringLiteral("LblBaseDeDatos"));
    base->setText(QStringLiteral("Base de datos: %1  -  Servidor: %2:%3")
                      .arg(DtMod->MyConnection->database(), DtMod->MyConnection->server())
                      .arg(DtMod->MyConnection->port()));
    ventana->statusBar()->addWidget(base, 1);
    ventana->show();
    Ventana() = std::move(ventana);
}

} // namespace

bool LeerOpcionesInicio(const QStringList &argumentos, TOpcionesInicio &opciones, QString *error)
{
    for (int i = 1; i < argumentos.size(); ++i) {
        const QString &a = argumentos.at(i);
        QString valor;
        if (a == kOpcionSalir) {
            valor = i + 1 < argumentos.size() ? argumentos.at(++i) : QString();
        } else if (a.startsWith(kOpcionSalir + QLatin1Char('='))) {
            valor = a.mid(kOpcionSalir.size() + 1);
        } else {
            continue;
        }
        opciones.SalirDespuesMs = LeerMilisegundos(valor);
        if (opciones.SalirDespuesMs < 0) {
            if (error)
                *error = QStringLiteral("La opción %1 necesita un tiempo en milisegundos "
                                        "(un número entero positivo), no \"%2\".")
                             .arg(kOpcionSalir, valor);
            return false;
        }
    }
    return true;
}

bool PrepararSistema()
{
    if (!KZWinReg)
        KZWinReg = std::make_unique<TKZWinReg>();
    QApplication::setApplicationName(kTitulo);
    RegistrarFuentePrefijoDB();
    CrearDtMod();

    QString error;
    const TParametrosServidor servidor = ParametrosServidorDelEntorno(KZWinReg.get(), &error);
    if (!error.isEmpty()) {
        DetenerInicio(error);
        return false;
    }
    if (!ConectarServidor(*DtMod->MyConnection, servidor))
        return false;
    RegistrarLog(
        QStringLiteral("Conectado al servidor %1:%2.").arg(servidor.Servidor).arg(servidor.Puerto));

    const TResultadoCreacion creacion
        = PrepararBaseEmpresa(DtMod->MyConnection->sqlDatabase(), NombreBaseEmpresa());
    if (!creacion.Ok) {
        DetenerInicio(creacion.Mensaje);
        DtMod->MyConnection->close();
        return false;
    }
    if (!UsarBase(creacion.Base)) {
        DtMod->MyConnection->close();
        return false;
    }
    CrearVentanaPrincipal();
    return true;
}

void FinalizarSistema()
{
    Ventana().reset();
    LiberarDtMod();
}

QMainWindow *VentanaPrincipal()
{
    return Ventana().get();
}

QString BaseDeDatosEnUso()
{
    if (!DtMod || !DtMod->MyConnection->isConnected())
        return {};
    return DtMod->MyConnection->database();
}

int IniciarSistema(const TOpcionesInicio &opciones)
{
    // A run with --quit-after must end even when the start stops on a message box that nobody
    // is there to close: each period closes the box shown at that moment.
    QTimer guardia;
    if (opciones.SalirDespuesMs >= 0) {
        guardia.setInterval(std::max(opciones.SalirDespuesMs, 100));
        QObject::connect(&guardia, &QTimer::timeout, [] {
            if (QWidget *caja = QApplication::activeModalWidget())
                caja->close();
        });
        guardia.start();
    }
    const bool preparado = PrepararSistema();
    guardia.stop();
    if (!preparado) {
        FinalizarSistema();
        return 1;
    }
    if (opciones.SalirDespuesMs >= 0) {
        QPointer<QMainWindow> ventana = VentanaPrincipal();
        QTimer::singleShot(opciones.SalirDespuesMs, ventana, [ventana] {
            if (ventana)
                ventana->close();
        });
    }
    const int codigo = QApplication::exec();
    FinalizarSistema();
    return codigo;
}

int EjecutarPrograma(const QStringList &argumentos)
{
    QApplication::setApplicationName(kTitulo);
    InicializarLog();
    int codigo = 1;
    {
        TAppMsg appMsg;
        TOpcionesInicio opciones;
        QString error;
        if (!LeerOpcionesInicio(argumentos, opciones, &error)) {
            DetenerInicio(error);
        } else if (!appMsg.Proteger([&] {
                       InicializarIni();
                       codigo = IniciarSistema(opciones);
                   })) {
            FinalizarSistema();
            codigo = 1;
        }
    }
    FinalizarIni();
    FinalizarLog();
    return codigo;
}
