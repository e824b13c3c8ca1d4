/*
 * Shows the RG 830 regimes in a modal dialog and returns the id of the row the user accepts. The
 * constructor opens two independent queries: the regimes, whose current row drives the two labels
 * through afterScroll, and the scale, which is listed whole. SeleccionarRegimenRG830 owns the
 * dialog's life and reads the id after OK, while the dialog still exists.
 */
#include "taxbooks/ganancias/pantalla/frmdlgrg830.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/kznumeros.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmDlgRG830::TFrmDlgRG830(QWidget *owner, const QString &caption)
    : TFrmDlgBase(owner, caption.isEmpty() ? QStringLiteral("Seleccione RG830") : caption, false)
{
    setObjectName(QStringLiteral("FrmDlgRG830"));
    MyQRegimenes = CrearConsultaDtMod(this, "MyQRegimenes");
    MyQEscala = CrearConsultaDtMod(this, "MyQEscala");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    DBGridEscala = CrearGrillaDatos(this, "DBGridEscala");
    LblTasa = CrearControl<QLabel>(this, "LblTasa");
    LblMinimo = CrearControl<QLabel>(this, "LblMinimo");
    auto *datos = new QHBoxLayout;
    datos->addWidget(LblTasa);
    datos->addWidget(LblMinimo);
    datos->addStretch(1);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 2);
    raiz->addLayout(datos);
    raiz->addWidget(new QLabel(QStringLiteral("Escala"), this));
    raiz->addWidget(DBGridEscala, 1);
    raiz->addLayout(FilaBotones());
    resize(760, 520);

    // CONCAT gives NULL as soon as one part is NULL, so each part has a fallback: the description
    // gives way to Conceptos and then to an empty text. Code 78 without a description but with
    // Conceptos "Bienes" shows as "78 - Bienes". The id settles the order between equal codes.
    MyQRegimenes->setSql({ QStringLiteral("SELECT Id_RetGanRG830, Codigo,"),
        QStringLiteral("  CAST(CONCAT(IFNULL(Codigo, ''), ' - ', IFNULL(Descripcion, "
                       "IFNULL(Conceptos, ''))) AS CHAR(120)) AS Regimen,"),
        QStringLiteral("  PorcInscriptos, ImporteMinimo"),
        QStringLiteral("FROM kztables.Afip_RetGanRG830 WHERE Estado = 20"),
        QStringLiteral("ORDER BY CompletarCodigo(Codigo), Id_RetGanRG830") });
    MyQRegimenes->open();
    MostrarColumnas(
        DBGrid, MyQRegimenes, { { QStringLiteral("Regimen"), QStringLiteral("Régimen") } });
    // No parameter ties the scale to a regime, so it is opened once and does not change as the
    // user moves through the regimes.
    MyQEscala->setSql(
        { QStringLiteral("SELECT ImportesDesde, ImportesHasta, Fijo, Porc, Excedente"),
            QStringLiteral("FROM kztables.Afip_RetGanRG830_Escala WHERE Estado = 20"),
            QStringLiteral("ORDER BY ImportesDesde, Id_RG830Escala") });
    MyQEscala->open();
    MostrarColumnas(DBGridEscala, MyQEscala,
        { { QStringLiteral("ImportesDesde"), QStringLiteral("Desde") },
            { QStringLiteral("ImportesHasta"), QStringLiteral("Hasta") },
            { QStringLiteral("Fijo"), QStringLiteral("Fijo") },
            { QStringLiteral("Porc"), QStringLiteral("Porc") },
            { QStringLiteral("Excedente"), QStringLiteral("Excedente") } });
    // Connected once the query is open, so the slot finds its fields. The direct call below fills
    // the labels even if first() moves nothing, as with an empty list.
    connect(MyQRegimenes, &platform::Dataset::afterScroll, this, &TFrmDlgRG830::mostrarActual);
    MyQRegimenes->first();
    mostrarActual();
}

qint32 TFrmDlgRG830::RegimenActual() const
{
    // A field can only be read from a current row, so a closed or empty query answers 0, which
    // callers take as no regime.
    if (!MyQRegimenes->isActive() || MyQRegimenes->isEmpty())
        return 0;
    return qint32(MyQRegimenes->fieldByName(QStringLiteral("Id_RetGanRG830")).asInteger());
}

void TFrmDlgRG830::mostrarActual()
{
    // Without a row the labels keep their captions and lose their figures, so no rate of an
    // earlier row stays on screen.
    const bool hay = MyQRegimenes->isActive() && !MyQRegimenes->isEmpty();
    const QString mascara = GetMascaraImporte();
    LblTasa->setText(QStringLiteral("Tasa : ")
        + (hay ? FormatearNumero(mascara, ImporteCampo(*MyQRegimenes, "PorcInscriptos"))
               : QString()));
    LblMinimo->setText(QStringLiteral("Mínimo no Imponible : ")
        + (hay ? FormatearNumero(mascara, ImporteCampo(*MyQRegimenes, "ImporteMinimo"))
               : QString()));
}

TModalResult SeleccionarRegimenRG830(const QString &caption, qint32 &idRegimen)
{
    // Cleared before the dialog runs, so a value left in the caller's variable cannot pass for a
    // choice after a cancel.
    idRegimen = 0;
    TDialogoTemporal<TFrmDlgRG830> f(PropietarioDialogo(), caption);
    const TModalResult r = f.Ejecutar();
    // OK on an empty list still leaves 0, so a caller has to test the id as well as the result.
    if (r == QMessageBox::Ok)
        idRegimen = f->RegimenActual();
    return r;
}
