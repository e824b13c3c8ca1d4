/*
 * Shows the about box and, on request, the warranty coupon image kept in a second database.
 * MostrarDatos copies the main connection's data into read-only boxes, while VerTalon opens the
 * second connection from the ini the first time it is needed and reuses it afterwards. That
 * connection and its query belong to the form and are closed with it. MostrarKzInfo applies the
 * supervisor permission and fills the boxes before the dialog runs, and
 * RegistrarFormulariosAcercaDe hands the entry points to the foundation code as function pointers.
 */
#include "session/frmacercade.h"

#include "foundation/aperturadialogo.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodescalares.h"
#include "foundation/editsololectura.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzini.h"
#include "foundation/kzstring.h"
#include "foundation/kzwindows.h"
#include "foundation/kzwinreg.h"
#include "foundation/mensajes.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "session/frminfosistema.h"
#include "session/frmservidorpuerto.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Where the supplier's customer database is: section "Oficina" of the ini file. The password is
// kept scrambled, as every stored secret.
const QString kSeccionOficina = QStringLiteral("Oficina");

QString leerOficina(const char *clave)
{
    // Without an ini file each key reads as empty, and VerTalon takes an empty server name as "not
    // configured".
    if (IniFileName.isEmpty())
        return {};
    return LeerIniString(kSeccionOficina, QLatin1String(clave));
}

} // namespace

TFrmKzInfo::TFrmKzInfo(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmKzInfo");
    setWindowTitle(QStringLiteral("Información"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ImgIcono = CrearControl<QLabel>(this, "ImgIcono");
    ImgIcono->setAlignment(Qt::AlignCenter);
    const QIcon icono = QApplication::windowIcon();
    // An application without a window icon leaves the label blank.
    if (!icono.isNull())
        ImgIcono->setPixmap(icono.pixmap(48, 48));
    LblVersion = CrearControl<QLabel>(this, "LblVersion");
    LblVersion->setAlignment(Qt::AlignCenter);

    auto *grupo = new QGroupBox(QStringLiteral("Datos de Conexión"), this);
    EdServidor = CrearEditLectura(grupo, "EdServidor");
    EdUsuario = CrearEditLectura(grupo, "EdUsuario");
    EdEmpresa = CrearEditLectura(grupo, "EdEmpresa");
    auto *filas = new QFormLayout(grupo);
    filas->addRow(QStringLiteral("Servidor :"), EdServidor);
    filas->addRow(QStringLiteral("Usuario : "), EdUsuario);
    filas->addRow(QStringLiteral("Empresa"), EdEmpresa);

    DBImgTalon = CrearControl<QLabel>(this, "DBImgTalon");
    DBImgTalon->setScaledContents(true);
    DBImgTalon->setMinimumHeight(120);
    // Hidden until VerTalon has an image to show; its visibility is also the state that decides
    // whether the button shows or hides.
    DBImgTalon->hide();

    BtnAceptar = CrearControl<QPushButton>(this, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnAceptar->setDefault(true);
    BtnVerTalon = CrearControl<QPushButton>(this, "BtnVerTalon", QStringLiteral("&Ver Talón"));
    BtnInfoSistema
        = CrearControl<QPushButton>(this, "BtnInfoSistema", QStringLiteral("&Info Sistema"));
    ConectarClics(this,
        { { BtnAceptar, &QDialog::accept }, { BtnVerTalon, &TFrmKzInfo::VerTalon },
            { BtnInfoSistema, [] { MostrarSystemInfo(); } } });

    // The query is bound to the second connection, so nothing it runs touches the main one.
    MyCnctOficina = CrearControl<platform::Connection>(this, "MyCnctOficina");
    MyQGarantiasTalon = CrearControl<platform::Query>(this, "MyQGarantiasTalon", MyCnctOficina);

    auto *botones = new QHBoxLayout;
    botones->addWidget(BtnVerTalon);
    botones->addWidget(BtnInfoSistema);
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    raiz->addWidget(ImgIcono);
    raiz->addWidget(LblVersion);
    raiz->addWidget(grupo);
    raiz->addWidget(DBImgTalon);
    raiz->addLayout(botones);
    setMinimumWidth(380);
}

TFrmKzInfo::~TFrmKzInfo()
{
    // The second connection lives with the form only.
    MyQGarantiasTalon->close();
    MyCnctOficina->close();
}

void TFrmKzInfo::MostrarDatos()
{
    LblVersion->setText(QStringLiteral("Versión : ") + GetVersionPrograma());
    // The main connection may not exist yet; the three boxes are then left empty. User and company
    // are shown without the installation's prefix.
    const platform::Connection *cnx = DtMod ? DtMod->MyConnection : nullptr;
    EdServidor->setText(cnx ? cnx->server() : QString());
    EdUsuario->setText(cnx ? QuitarPrefijoDB(cnx->username()) : QString());
    EdEmpresa->setText(cnx ? QuitarPrefijoDB(cnx->database()) : QString());
}

void TFrmKzInfo::VerTalon()
{
    // A connection that is already open is kept, so later clicks do not read the connection
    // settings again.
    if (!MyCnctOficina->isConnected()) {
        const QString servidor = leerOficina("Servidor");
        if (!servidor.isEmpty()) {
            MyCnctOficina->setServer(servidor);
            const int puerto = leerOficina("Puerto").toInt();
            // toInt gives 0 for a missing or non-numeric port, and 0 becomes MySQL's usual 3306;
            // "3307" stays 3307.
            MyCnctOficina->setPort(puerto > 0 ? puerto : 3306);
            MyCnctOficina->setDatabase(leerOficina("Base"));
            MyCnctOficina->setUsername(leerOficina("Usuario"));
            // The password is stored scrambled, so it is read with LeerIniTexto, as the conversion
            // in AplicarClaveTextos does, and unscrambled only here.
            MyCnctOficina->setPassword(
                DesencriptarTexto(LeerIniTexto(kSeccionOficina, QStringLiteral("Clave"))));
            MyCnctOficina->setConnectTimeout(10);
            MyCnctOficina->open();
        }
    }
    // Covers both an ini that names no server and an attempt that left the connection closed.
    if (!MyCnctOficina->isConnected()) {
        MsjMostrar(QStringLiteral("No se ha conectado con el Servidor"));
        return;
    }
    try {
        MyQGarantiasTalon->close();
        MyQGarantiasTalon->setSql({ QStringLiteral("SELECT * FROM Garantias_TalonTmp"),
            QStringLiteral("  WHERE NroUsuario=:NroUsuario") });
        // At most the first six characters of the customer number are used: "12345678" looks for
        // "123456". It travels as a parameter, not as part of the SQL text.
        MyQGarantiasTalon->paramByName(QStringLiteral("NroUsuario"))
            .setAsString(leerOficina("NroCliente").left(6));
        MyQGarantiasTalon->open();
    } catch (const platform::DatabaseError &e) {
        MsjError(QStringLiteral("No se pudo leer el Talón de Garantía.\n") + e.message());
        return;
    }
    // A click while the image is showing hides it and restores the button's caption.
    if (DBImgTalon->isVisible()) {
        DBImgTalon->hide();
        BtnVerTalon->setText(QStringLiteral("Ver Talón"));
        return;
    }
    // With no row for the customer the pixmap stays null, and the label is shown without an image.
    QPixmap talon;
    if (!MyQGarantiasTalon->isEmpty())
        talon.loadFromData(MyQGarantiasTalon->fieldByName(QStringLiteral("ImagenTalon")).asBytes());
    DBImgTalon->setPixmap(talon);
    DBImgTalon->show();
    BtnVerTalon->setText(QStringLiteral("Ocultar Talón"));
}

void MostrarKzInfo()
{
    TDialogoTemporal<TFrmKzInfo> dlg(PropietarioDialogo());
    // Must come before Ejecutar, which holds control until the box is closed.
    AplicarPermisoSupervisor(dlg->BtnVerTalon);
    dlg->MostrarDatos();
    dlg.Ejecutar();
}

void RegistrarFormulariosAcercaDe()
{
    FijarAccionAcercaDe(&MostrarKzInfo);
    FijarPedirServidorPuerto(&PedirServidorPuerto);
}
