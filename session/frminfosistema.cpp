/*
 * Shows a read-only sheet of facts about the machine: uptime, processor, memory, operating system,
 * screen and network. MostrarSystemInfo gathers the data first, then creates the dialog, has
 * Llenar copy the values in and runs it. The dialog class reads nothing from the system itself; it
 * displays what Llenar is given. A failed lookup of the public address is reported but does not
 * stop the rest.
 */
#include "session/frminfosistema.h"

#include "foundation/aperturadialogo.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/editsololectura.h"
#include "foundation/frmdlgbase.h"
#include "foundation/kzstring.h"
#include "foundation/mensajes.h"
#include "session/infosistema.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

// Creates the edits first, then sorts them into titled groups, and finally lines the groups up in
// two columns above the button.
TFrmSystemInfo::TFrmSystemInfo(QWidget *owner)
    : QDialog(owner)
{
    auto *raiz = AbrirDialogo(this, "FrmSystemInfo");
    setWindowTitle(QStringLiteral("Información de Sistema"));
    // setWindowFlags replaces the whole set, so the title and the close button are asked for and
    // the context-help, minimise and maximise buttons are not. It is done before the dialog is
    // shown, since changing the flags hides a visible window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    EdTiempoFuncionamiento = CrearEditLectura(this, "EdTiempoFuncionamiento");
    EdFabricante = CrearEditLectura(this, "EdFabricante");
    EdModelo = CrearEditLectura(this, "EdModelo");
    EdFrecuencia = CrearEditLectura(this, "EdFrecuencia");
    EdCacheL2 = CrearEditLectura(this, "EdCacheL2");
    Ed64Bits = CrearEditLectura(this, "Ed64Bits");
    EdRamTotal = CrearEditLectura(this, "EdRamTotal");
    EdRamLibre = CrearEditLectura(this, "EdRamLibre");
    EdVirtualTotal = CrearEditLectura(this, "EdVirtualTotal");
    EdVirtualLibre = CrearEditLectura(this, "EdVirtualLibre");
    EdVersionSO = CrearEditLectura(this, "EdVersionSO");
    EdProductId = CrearEditLectura(this, "EdProductId");
    EdServicePack = CrearEditLectura(this, "EdServicePack");
    EdTamanioPantalla = CrearEditLectura(this, "EdTamanioPantalla");
    EdBitsPantalla = CrearEditLectura(this, "EdBitsPantalla");
    EdNombreEquipo = CrearEditLectura(this, "EdNombreEquipo");
    EdGrupoTrabajo = CrearEditLectura(this, "EdGrupoTrabajo");
    EdIPLocal = CrearEditLectura(this, "EdIPLocal");
    EdUsuarioActual = CrearEditLectura(this, "EdUsuarioActual");
    EdIPPublica = CrearEditLectura(this, "EdIPPublica");
    // Has to run while the edits are still direct children of the dialog, before the groups below
    // take them in. The narrower width for the memory edits must follow it: the other way round,
    // 170 would replace their 90.
    for (QLineEdit *e : findChildren<QLineEdit *>(Qt::FindDirectChildrenOnly))
        e->setMinimumWidth(170);
    // The memory figures are short.
    for (QLineEdit *e : { EdRamTotal, EdRamLibre, EdVirtualTotal, EdVirtualLibre })
        e->setMinimumWidth(90);
    LstIPsLocales = CrearControl<QListWidget>(this, "LstIPsLocales");
    LstIPsLocales->setToolTip(QStringLiteral("IP Locales de Adaptadores Lan"));
    // The height is capped, so a machine with many addresses scrolls the list instead of
    // stretching the network group.
    LstIPsLocales->setMaximumHeight(70);

    auto *gTiempo = GrupoFilas(this, "GrpTiempo", QStringLiteral("Tiempo en Funcionamiento"),
        { TFilaForm::Ancho(EdTiempoFuncionamiento) });
    auto *gCpu = GrupoFilas(this, "GrpProcesador", QStringLiteral("Procesador"),
        { { "Fabricante", EdFabricante }, { "Modelo", EdModelo }, { "Freq Mhz", EdFrecuencia },
            { "L2 Cache", EdCacheL2 }, { "64 Bits", Ed64Bits } });

    // The outer box holds two titled groups side by side, not rows of its own.
    auto *gMemoria = new QGroupBox(QStringLiteral("Memoria"), this);
    auto *filaMemoria = new QHBoxLayout(gMemoria);
    filaMemoria->addWidget(GrupoFilas(gMemoria, "GrpRam", QStringLiteral("RAM"),
        { { "Total", EdRamTotal }, { "Libre", EdRamLibre } }));
    filaMemoria->addWidget(GrupoFilas(gMemoria, "GrpVirtual", QStringLiteral("Virtual"),
        { { "Total", EdVirtualTotal }, { "Libre", EdVirtualLibre } }));

    auto *gSO = GrupoFilas(this, "GrpSistemaOperativo", QStringLiteral("Sist. Oper"),
        { { "Versión", EdVersionSO }, { "Product ID", EdProductId },
            { "Service Pack", EdServicePack } });
    auto *gPantalla = GrupoFilas(this, "GrpPantalla", QStringLiteral("Pantalla"),
        { { "Tamaño", EdTamanioPantalla }, { "Bits", EdBitsPantalla } });
    auto *gRed = GrupoFilas(this, "GrpRed", QStringLiteral("Red"),
        { { "Nombre Equipo", EdNombreEquipo }, { "Grupo Trabajo", EdGrupoTrabajo },
            { "IP Local", EdIPLocal }, { "Usuario Actual", EdUsuarioActual },
            { "IP Publica", EdIPPublica }, TFilaForm::Ancho(LstIPsLocales) });

    BtnAceptar = CrearControl<QPushButton>(this, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnAceptar->setToolTip(QStringLiteral("Acepta los datos y sale"));
    BtnAceptar->setStatusTip(BtnAceptar->toolTip());
    // As the default button it lets Enter close the dialog. The fields are read-only, so accept
    // has no values to check.
    BtnAceptar->setDefault(true);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(gTiempo);
    izquierda->addWidget(gCpu);
    izquierda->addWidget(gMemoria);
    // The stretch takes up the spare height at the foot of the column, so the groups stay together
    // at the top when the other column is taller.
    izquierda->addStretch(1);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(gSO);
    derecha->addWidget(gPantalla);
    derecha->addWidget(gRed);
    derecha->addStretch(1);
    auto *columnas = new QHBoxLayout;
    columnas->addLayout(izquierda);
    columnas->addLayout(derecha);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnAceptar);
    raiz->addLayout(columnas);
    raiz->addLayout(botones);
}

void TFrmSystemInfo::Llenar(
    const TRInfoSistema &info, const QString &ipPublica, const QStringList &ipsLocales)
{
    EdTiempoFuncionamiento->setText(info.TiempoFuncionamiento);
    EdFabricante->setText(info.Fabricante);
    EdModelo->setText(info.Modelo);
    EdFrecuencia->setText(info.FrecuenciaMhz);
    EdCacheL2->setText(info.CacheL2);
    Ed64Bits->setText(info.Es64Bits ? QStringLiteral("SI") : QStringLiteral("NO"));
    EdRamTotal->setText(TamanioArchivoTexto(info.RamTotal));
    EdRamLibre->setText(TamanioArchivoTexto(info.RamLibre));
    EdVirtualTotal->setText(TamanioArchivoTexto(info.VirtualTotal));
    EdVirtualLibre->setText(TamanioArchivoTexto(info.VirtualLibre));
    EdVersionSO->setText(info.VersionSO);
    EdProductId->setText(info.ProductIdSO);
    EdServicePack->setText(info.ServicePackSO);
    // A screen of 1920 by 1080 reads "1920 x 1080": the first arg fills %1, the second %2.
    EdTamanioPantalla->setText(
        QStringLiteral("%1 x %2").arg(info.AnchoPantalla).arg(info.AltoPantalla));
    EdBitsPantalla->setText(QString::number(info.BitsPantalla));
    EdNombreEquipo->setText(info.NombreEquipo);
    EdGrupoTrabajo->setText(info.GrupoTrabajo);
    EdIPLocal->setText(info.IPLocal);
    EdUsuarioActual->setText(info.UsuarioActual);
    // An empty string simply leaves the field blank.
    EdIPPublica->setText(ipPublica);
    // Long values show from their start.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        e->setCursorPosition(0);
    // Cleared first because addItems appends; a second call would otherwise add to the earlier
    // addresses.
    LstIPsLocales->clear();
    LstIPsLocales->addItems(ipsLocales);
    // An empty list has no row 0 to select, so it is left without a current row.
    if (LstIPsLocales->count() > 0)
        LstIPsLocales->setCurrentRow(0);
}

void MostrarSystemInfo()
{
    const TRInfoSistema info = LeerInfoSistema();
    QString ipPublica;
    QString error;
    // A failure is shown before the dialog opens, and the method goes on with ipPublica as the
    // call left it.
    if (!GetIPPublica(ipPublica, &error))
        MsjError(error);
    QStringList locales;
    GetIPsLocales(locales);

    TDialogoTemporal<TFrmSystemInfo> dlg(PropietarioDialogo());
    // Llenar has to come before Ejecutar, which does not return until the dialog closes.
    dlg->Llenar(info, ipPublica, locales);
    dlg.Ejecutar();
}
