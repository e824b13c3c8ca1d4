/*
 * The dialog asks the tax agency about a range of voucher numbers and shows the answers in a grid
 * fed by a temporary table. Abrir must succeed before the form is shown: it creates that table,
 * whose random name in m_tabla the queries, the inserts and the final drop share, and it fills the
 * two pickers. Each picker entry carries a pair of values, and the handlers take their arguments
 * from those pairs instead of going back to the database. A query empties the table, inserts one
 * row per answer through a callback and reopens the dataset so that the grid sees the new rows.
 */
#include "fiscal/frmcomprobantesfeconsulta.h"

#include "articles/pantalla/formsarticulos.h"
#include "fiscal/autorizacionfe.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzdbgrids.h"
#include "foundation/kzstring.h"
#include "foundation/lecturaparametros.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/valoresenteros.h"
#include "platform/datagrid.h"
#include "platform/db/databaseerror.h"
#include "platform/db/query.h"
#include "vouchers/tiposcomprobantes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Stands in for the parameter binder that EjecutarDtMod takes, for statements whose text has no
// parameters.
void SinParametros(platform::Query &) { }

// Column definitions of the work table: wide enough for 11-digit documents.
const char *const kDefiniciones[] = { "Concepto INT", "DocTipo INT", "DocNro DECIMAL(20,2)",
    "CbteDesde BIGINT", "CbteHasta BIGINT", "CbteFch VARCHAR(254)", "ImpTotal DECIMAL(20,2)",
    "ImpTotConc DECIMAL(20,2)", "ImpNeto DECIMAL(20,2)", "ImpOpEx DECIMAL(20,2)",
    "ImpTrib DECIMAL(20,2)", "ImpIVA DECIMAL(20,2)", "FchServDesde VARCHAR(254)",
    "FchServHasta VARCHAR(254)", "FchVtoPago VARCHAR(254)", "MonId VARCHAR(10)",
    "MonCotiz VARCHAR(254)", "Resultado VARCHAR(254)", "CodAutorizacion VARCHAR(254)",
    "EmisionTipo VARCHAR(254)", "FchVto VARCHAR(254)", "FchProceso VARCHAR(254)", "PtoVta INT",
    "CbteTipo INT" };

// A file name of letters, digits, "-", "_" and "." only.
QString NombreLimpio(const QString &nombre)
{
    QString r;
    // Each character outside the set becomes one underscore, so "Factura A_0003-12.xml" gives
    // "Factura_A_0003-12.xml". The test accepts letters of any alphabet, so a letter that
    // QuitarAcentos leaves as it was stays in the name.
    for (QChar c : QuitarAcentos(nombre))
        r += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') ? c : QChar(u'_');
    return r;
}

} // namespace

TFrmComprobantesFEConsulta::TFrmComprobantesFEConsulta(QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Consulta Comprobantes Electrónicos Autorizados"), false,
        QStringLiteral("&Salir"))
{
    setObjectName(QStringLiteral("FrmComprobantesFEConsulta"));
    setMinimumSize(800, 600);
    CrearEnTabla<platform::Query>(this, CrearConsultaDtMod,
        { { MyQPtosVta, "MyQPtosVta" }, { MyQTipos, "MyQTipos" }, { MyQTabla, "MyQTabla" } });

    auto *raiz = new QVBoxLayout(this);
    auto *datos = new QWidget(this);
    SpnInicial = CrearControl<QSpinBox>(this, "SpnInicial");
    // The box admits zero and negative numbers, so ConsultarComprobantesAutorizados has to test
    // the first number itself before it asks the agency.
    SpnInicial->setRange(-99999999, 99999999);
    SpnInicial->setValue(1);
    SpnFinal = CrearControl<QSpinBox>(this, "SpnFinal");
    // The negative half is needed here: ActualizarFinal sets -1 when it subtracts one from a
    // missing or zero numerator. A value beyond either bound would be clipped by the box without
    // notice.
    SpnFinal->setRange(-99999999, 99999999);
    CmbTipo = CrearControl<QComboBox>(this, "CmbTipo");
    CmbPtoVta = CrearControl<QComboBox>(this, "CmbPtoVta");
    DisponerFilas(datos,
        { { "Comp. Inicial :", SpnInicial }, { "Comp. Final :", SpnFinal },
            { "Tipo De Comprobante :", CmbTipo }, { "Punto de venta :", CmbPtoVta } })
        ->setContentsMargins(0, 0, 0, 0);
    auto *fila = new QHBoxLayout;
    fila->addWidget(datos);
    ChkGuardarXML = CrearControl<QCheckBox>(
        this, "ChkGuardarXML", QStringLiteral("Guardar Comprobantes como XML"));
    BtnConsultar = CrearBoton(this, "BtnConsultar", QStringLiteral("Consultar"));
    auto *col = new QVBoxLayout;
    col->addWidget(ChkGuardarXML);
    col->addWidget(BtnConsultar);
    col->addStretch(1);
    fila->addLayout(col);
    raiz->addLayout(fila);

    cxGrdComprobantes = CrearGrillaDatos(this, "cxGrdComprobantes");
    cxGrdComprobantes->verticalHeader()->setVisible(false);
    raiz->addWidget(cxGrdComprobantes, 1);
    LblSinResultados
        = AgregarAvisoSinFilas(raiz, this, "LblSinResultados", QStringLiteral("Sin resultados"));

    AgregarBotones(FilaBotones(), this,
        { { BtnExportar, "BtnExportar", QStringLiteral("Exportar a Excel") },
            { BtnProximoNro, "BtnProximoNro", QStringLiteral("Consultar proximo Nro.") } },
        0);
    BtnCancelar->setVisible(false);
    raiz->addLayout(FilaBotones());

    connect(BtnConsultar, &QPushButton::clicked, this,
        &TFrmComprobantesFEConsulta::ConsultarComprobantesAutorizados);
    connect(BtnExportar, &QPushButton::clicked, this, &TFrmComprobantesFEConsulta::ExportarExcel);
    connect(BtnProximoNro, &QPushButton::clicked, this,
        &TFrmComprobantesFEConsulta::ConsultarProximoNro);
    // Either picker changes the numerator that applies, so both lead to the same reread. The calls
    // pass false, which shows the next number as stored, without subtracting one.
    for (QComboBox *c : { CmbTipo, CmbPtoVta })
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ActualizarFinal(false); });
}

TFrmComprobantesFEConsulta::~TFrmComprobantesFEConsulta()
{
    // An empty name means that Abrir never ran or could not create the table. Without a connection
    // there is nothing to drop either, since a temporary table ends with the connection that made
    // it.
    if (m_tabla.isEmpty() || !DtModConectado())
        return;
    // The dataset reads from the table, so it is closed before the table goes.
    MyQTabla->close();
    EjecutarDtMod({ QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_tabla }, SinParametros);
}

bool TFrmComprobantesFEConsulta::Abrir()
{
    // The number runs from 0 to 9998, as bounded leaves out its limit. Temporary tables are
    // private to their connection, so a name can clash just with a table of this same connection.
    m_tabla = QStringLiteral("FETMP") + QString::number(QRandomGenerator::global()->bounded(9999));
    QStringList columnas;
    for (const char *d : kDefiniciones)
        columnas << QString::fromLatin1(d);
    // The drop clears a leftover of the same name, which would make the creation fail. The two
    // statements are chained, so a failed drop also skips the creation and ends in the same exit.
    if (!EjecutarDtMod(
            { QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + m_tabla }, SinParametros)
        || !EjecutarDtMod(
            { QStringLiteral("CREATE TEMPORARY TABLE ") + m_tabla + QStringLiteral(" ( ")
                + columnas.join(QStringLiteral(" , ")) + QStringLiteral(" ) ENGINE=MEMORY") },
            SinParametros, QStringLiteral("No se pudo crear la tabla de trabajo"))) {
        // With the name cleared, the destructor does not try to drop a table that was not made.
        m_tabla.clear();
        return false;
    }
    MyQTabla->setSql({ QStringLiteral("SELECT * FROM ") + m_tabla });
    MyQTabla->open();
    // The label belongs to a field of the open dataset, so it is set after open and set again
    // after the reopening in ConsultarComprobantesAutorizados.
    MyQTabla->fieldByName(QStringLiteral("CodAutorizacion")).setDisplayLabel(QStringLiteral("CAE"));
    cxGrdComprobantes->setDataset(MyQTabla);
    // The table has just been created and holds no rows, so the notice needs no test here.
    LblSinResultados->setVisible(true);

    // The filter leaves out the branch bit 0x02, so the points of sale of the whole entity are
    // offered, limited to class 4.
    MyQPtosVta->setSql({ QStringLiteral("SELECT *,"),
        QStringLiteral("       (SELECT C.MetodoEmision FROM PuntosDeVentas_clases AS C "
                       "WHERE(C.Id_PtoVtaClase = P.Id_PtoVtaClase))AS Metodo"),
        QStringLiteral("FROM PuntosDeVentas AS P"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(0x20 | 0x01, QStringLiteral("P")),
        QStringLiteral("      AND(P.Id_PtoVtaClase IN(4))"),
        QStringLiteral("ORDER BY NroPtoVta") });
    MyQPtosVta->open();
    const SetOfTipoComprobante tipos = TiposComprobantesWS + TiposComprobantesWSFEx;
    QStringList lista;
    // Types fit in one byte, so trying 0 to 255 covers the whole set. If the set were empty the
    // condition becomes IN(0), because an empty IN() is not valid SQL.
    for (int t = 0; t < 256; ++t)
        if (tipos.contiene(t))
            lista << QString::number(t);
    MyQTipos->setSql({ QStringLiteral("SELECT *"), QStringLiteral("FROM TiposComprobantes"),
        QStringLiteral("WHERE (Tipo IN(")
            + (lista.isEmpty() ? QStringLiteral("0") : lista.join(u','))
            + QStringLiteral("))AND Activo") });
    MyQTipos->open();
    // The first item added to an empty combo box changes its current index, which would run
    // ActualizarFinal while the other picker is still being filled. The signals stay blocked until
    // the method returns, and the call at the end sets the final number once.
    const QSignalBlocker b1(CmbPtoVta), b2(CmbTipo);
    // The pair is the internal id and then the legal number reduced to digits. Other methods read
    // them as pv[0] and pv[1], so the order must stay.
    for (MyQPtosVta->first(); !MyQPtosVta->eof(); MyQPtosVta->next())
        CmbPtoVta->addItem(MyQPtosVta->fieldByName(QStringLiteral("Descripcion")).asString(),
            QVariantList { MyQPtosVta->fieldByName(QStringLiteral("Id_PtoVta")).asInteger(),
                SoloNumeros(MyQPtosVta->fieldByName(QStringLiteral("NroPtoVta")).asString()) });
    // The pair is the program's own type and then the agency's code for it, read elsewhere as
    // tp[0] and tp[1]. The numerator is looked up by the first, the range query sends the second.
    for (MyQTipos->first(); !MyQTipos->eof(); MyQTipos->next())
        CmbTipo->addItem(MyQTipos->fieldByName(QStringLiteral("Nombre")).asString(),
            QVariantList { MyQTipos->fieldByName(QStringLiteral("Tipo")).asInteger(),
                MyQTipos->fieldByName(QStringLiteral("TipoAFIP")).asInteger() });
    ActualizarFinal(true);
    return true;
}

void TFrmComprobantesFEConsulta::ActualizarFinal(bool menosUno)
{
    // A picker with no entry gives an invalid value, whose list is empty. That test must come
    // before the pairs are indexed.
    const QVariantList pv = CmbPtoVta->currentData().toList();
    const QVariantList tp = CmbTipo->currentData().toList();
    if (pv.isEmpty() || tp.isEmpty())
        return;
    auto q = LeerDtMod({ QStringLiteral("SELECT ProximoNro AS Result FROM NumeradoresComprobantes"),
                           QStringLiteral("WHERE (Id_PtoVta = :pto)AND(Tipo = :tipo)") },
        ValoresEnteros({ { "pto", pv[0].toLongLong() }, { "tipo", tp[0].toLongLong() } }));
    // With a stored next number of 58 the box shows 57 when menosUno is set and 58 when it is not.
    // A pair without a numerator row counts as 0 and shows -1 or 0.
    const qint64 proximo = q->isEmpty() ? 0 : q->fieldByName(QStringLiteral("Result")).asInteger();
    SpnFinal->setValue(int(menosUno ? proximo - 1 : proximo));
}

void TFrmComprobantesFEConsulta::ConsultarComprobantesAutorizados()
{
    if (SpnInicial->value() <= 0) {
        MsjError(QStringLiteral("El comprobante inicial debe ser mayor a 0"));
        return;
    }
    const QVariantList pv = CmbPtoVta->currentData().toList();
    const QVariantList tp = CmbTipo->currentData().toList();
    if (pv.isEmpty() || tp.isEmpty())
        return;
    QString carpeta;
    // The folder is asked before the table is emptied, so cancelling the choice leaves the
    // previous results in the grid.
    if (ChkGuardarXML->isChecked()) {
        carpeta = MsjElegirCarpeta(QStringLiteral("Carpeta de los comprobantes XML"));
        if (carpeta.isEmpty())
            return;
    }
    const QString nombreTipo = CmbTipo->currentText();
    const QString nroPtoVta = pv[1].toString();
    // When the old rows cannot be removed the query stops here, since new answers would be mixed
    // with the earlier ones.
    if (!EjecutarDtMod({ QStringLiteral("DELETE FROM ") + m_tabla }, SinParametros))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The number in the file name is counted, not read from the answer. For a range from 5 to 7
    // the first three callbacks write files ending in -5, -6 and -7, which relies on one callback
    // per number in ascending order.
    qint32 numero = SpnInicial->value();
    // The third argument is the agency's code, tp[1], unlike RecuperarUltimoNroFE in
    // ConsultarProximoNro, which gets the program's own type.
    ConsultarRangoFE(pv[0].toLongLong(), nroPtoVta.toInt(), tp[1].toInt(), SpnInicial->value(),
        SpnFinal->value(), [&](const TRespuestaConsultaFE &r) {
            if (!carpeta.isEmpty()) {
                // A range asked again replaces its files.
                QSaveFile f(
                    QDir(carpeta).filePath(NombreLimpio(nombreTipo + QStringLiteral("_") + nroPtoVta
                        + QStringLiteral("-") + QString::number(numero) + QStringLiteral(".xml"))));
                // QSaveFile writes to a temporary file and puts it in place on commit, so a failed
                // write keeps an earlier file intact. The failure is told to the user and the
                // answer still goes into the table.
                if (!f.open(QIODevice::WriteOnly) || f.write(r.xml.toUtf8()) < 0 || !f.commit())
                    MsjError(QStringLiteral("No se pudo grabar el archivo ") + f.fileName());
            }
            // The insert names no columns, so values go in by position. The order and count of
            // CamposConsultaFE must match kDefiniciones, and a field added to one needs the same
            // place in the other.
            EjecutarDtMod(
                { QStringLiteral("INSERT INTO ") + m_tabla + QStringLiteral(" VALUES (:")
                    + CamposConsultaFE().join(QStringLiteral(", :")) + QStringLiteral(")") },
                [&](platform::Query &q) {
                    for (const QString &c : CamposConsultaFE())
                        q.paramByName(c).setValue(r.campos.value(c));
                });
            ++numero;
        });
    QGuiApplication::restoreOverrideCursor();
    // The open dataset does not show rows inserted by a separate statement, so it is closed and
    // opened again.
    MyQTabla->close();
    MyQTabla->open();
    MyQTabla->fieldByName(QStringLiteral("CodAutorizacion")).setDisplayLabel(QStringLiteral("CAE"));
    cxGrdComprobantes->setDataset(MyQTabla);
    LblSinResultados->setVisible(MyQTabla->isEmpty());
}

void TFrmComprobantesFEConsulta::ExportarExcel()
{
    ExportarGrillaExcel(cxGrdComprobantes, false, QStringLiteral("Consulta de Comp AFIP"));
}

void TFrmComprobantesFEConsulta::ConsultarProximoNro()
{
    const QVariantList pv = CmbPtoVta->currentData().toList();
    const QVariantList tp = CmbTipo->currentData().toList();
    if (pv.isEmpty() || tp.isEmpty())
        return;
    bool ok = false;
    const quint8 tipo = quint8(tp[0].toInt());
    const qint32 ultimo
        = RecuperarUltimoNroFE(pv[0].toLongLong(), qint16(pv[1].toInt()), tipo, &ok);
    // A number is shown just when the call reported success, so a failed query does not appear as
    // a voucher number.
    if (ok)
        MostrarProximoNroFE(tipo, pv[1].toString(), ultimo);
}

TModalResult MostrarComprobantesFEConsulta()
{
    TFrmComprobantesFEConsulta f;
    // Without the work table the form has nothing to show, so it is never displayed and the caller
    // gets Cancel.
    if (!f.Abrir())
        return TModalResult::Cancel;
    f.exec();
    return f.ResultadoModal();
}
