/*
 * Lets the user check and correct the totals of a purchase voucher before going on with it. The
 * dialog and TVerificadorCompras (m_calc), which does the arithmetic, work on the same draft
 * queries of the invoicing screen. A field that is left writes its value, m_calc recalculates, and
 * MostrarCabecera shows the totals again from the rows. m_cargando marks the loading of fields, so
 * that the handlers testing it take no shown value for user input. VerificarTotalesCompra is the
 * way in: it calls Preparar once before running the dialog and closes the export/import row
 * afterwards.
 */
#include "invoicing/pantalla/frmfactdlgverificadorcompras.h"

#include "companies/combosempresas.h"
#include "foundation/appmsg.h"
#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/dtmodescalares.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/kzconjcodigos.h"
#include "foundation/kzfechas.h"
#include "foundation/kzgraphics.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/tiposcomprobantenombres.h"
#include "invoicing/comprobantetmp.h"
#include "invoicing/interfacesfacturador.h"
#include "invoicing/pantalla/frmfacturador.h"
#include "invoicing/pantalla/frmingresosbrutosprovincias.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "vouchers/consultascomprobantes.h"
#include "vouchers/dtmodcomprobantes.h"
#include "vouchers/liva/servicioscomprobanteliva.h"
#include "vouchers/numeracion/numeracion.h"
#include "vouchers/numeracion/periodoactivo.h"
#include "vouchers/pantalla/editimporte.h"
#include "vouchers/serviciosformulariosafip.h"
#include "vouchers/tiposcomprobantes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Amounts and rates may be negative: monto uses each limit with both signs, so rates run from
// -999.99 to 999.99.
const TImporte kMaximo = TImporte(qint64(9999999999));
const TImporte kPorcMaximo = TImporte::DesdeTexto(QStringLiteral("999.99"));

struct TSlot
{
    int n;
    const char *titulo;
};
// `n` is the suffix of the slot's columns, so slot 5 uses BaseImpIVA5, NoGrabadoIVA5 and
// ImporteIVA5. The numbers skip 7, and the order here is the order on the tab. They must stay
// single digits, since CampoDejado recovers the slot from the last character of the column name.
constexpr TSlot kSlots[] = { { 2, "IVA Exento" }, { 3, "IVA 0%" }, { 4, "IVA 10.5%" },
    { 5, "IVA 21%" }, { 6, "IVA 27%" }, { 8, "IVA 5%" }, { 9, "IVA 2.5%" } };

QLineEdit *lectura(QWidget *padre, const char *nombre)
{
    auto *e = CrearControl<QLineEdit>(padre, nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

TEditImporte *monto(QWidget *padre, const QString &nombre, bool porcentaje = false)
{
    auto *e = new TEditImporte(
        padre, "", porcentaje ? -kPorcMaximo : -kMaximo, porcentaje ? kPorcMaximo : kMaximo);
    e->setObjectName(nombre);
    return e;
}

QString TextoFecha(const platform::Field &f)
{
    // A null date gives an empty box instead of a date made from nothing.
    return f.isNull() ? QString() : FechaATexto(false, QDateTimeAFecha(f.asDateTime()));
}

} // namespace

// The header and other-taxes queries must exist and outlive the dialog: m_calc is built on them,
// and VerificarTotalesCompra checks for them first. The export/import row is optional and is
// passed as null when there is no draft.
TFrmFactDlgVerificadorCompras::TFrmFactDlgVerificadorCompras(TFrmFacturador &frm, QWidget *owner)
    : TFrmDlgBase(owner, QStringLiteral("Verifique los Totales del Comprobante"), false)
    , m_frm(frm)
    , m_calc(std::make_unique<TVerificadorCompras>(*frm.Edicion().MyQCompTMP(),
          *frm.Edicion().MyQCompTMPOtrosTributos(),
          frm.Edicion().Borrador() ? frm.Edicion().Borrador()->MyQCompTMPExpImp : nullptr,
          frm.Edicion().IdCompTmp()))
{
    setObjectName(QStringLiteral("FrmFactDlgVerificadorCompras"));
    cxBtnAceptar = BtnAceptar;
    cxBtnAceptar->setObjectName(QStringLiteral("cxBtnAceptar"));
    cxBtnCancel = BtnCancelar;
    cxBtnCancel->setObjectName(QStringLiteral("cxBtnCancel"));

    // Voucher data.
    auto *datos = new QGroupBox(QStringLiteral("Datos del Comprobante"), this);
    auto *fd = new QGridLayout(datos);
    cxDBLkpCboBxTipo = CrearCombo(datos, "cxDBLkpCboBxTipo");
    CrearEnTabla<QLineEdit>(datos, lectura,
        { { EditNumero, "EditNumero" }, { EditFecha, "EditFecha" },
            { EditFechaVto, "EditFechaVto" }, { EditFechaLIVA, "EditFechaLIVA" } });
    BtnFechas = CrearControl<QPushButton>(datos, "BtnFechas", QStringLiteral("..."));
    cxDBLkpCboBxProvincia = CrearCombo(datos, "cxDBLkpCboBxProvincia");
    cxDBLkpCboBxPtoVtaDef = CrearCombo(datos, "cxDBLkpCboBxPtoVtaDef");
    CrearEnTabla<QLineEdit>(datos, lectura,
        { { EditEmpresa, "EditEmpresa" }, { EditCUIT, "EditCUIT" },
            { EditCondIVA, "EditCondIVA" } });
    // `f` is the next free grid row. `fila` uses it and steps on; the two lines with several
    // widgets step on in their last addWidget. So Tipo is row 0, Número 1, Fecha with its button
    // 2, and Fecha Vto. 3.
    int f = 0;
    const auto fila = [&](const QString &titulo, QWidget *w, int span = 3) {
        fd->addWidget(new QLabel(titulo, datos), f, 0);
        fd->addWidget(w, f++, 1, 1, span);
    };
    fila(QStringLiteral("Tipo :"), cxDBLkpCboBxTipo);
    fila(QStringLiteral("Número :"), EditNumero);
    fd->addWidget(new QLabel(QStringLiteral("Fecha :"), datos), f, 0);
    fd->addWidget(EditFecha, f, 1);
    fd->addWidget(BtnFechas, f++, 2);
    fila(QStringLiteral("Fecha Vto. :"), EditFechaVto);
    fila(QStringLiteral("Fecha L.IVA :"), EditFechaLIVA);
    fila(QStringLiteral("Provincia de Locación / Entrega :"), cxDBLkpCboBxProvincia);
    fila(QStringLiteral("Pto.Vta./ Act. :"), cxDBLkpCboBxPtoVtaDef);
    fila(QStringLiteral("Empresa :"), EditEmpresa);
    fd->addWidget(new QLabel(QStringLiteral("CUIT :"), datos), f, 0);
    fd->addWidget(EditCUIT, f, 1);
    fd->addWidget(EditCondIVA, f++, 2, 1, 2);

    auto *cai = new QGroupBox(this);
    auto *fc = new QHBoxLayout(cai);
    DBEditCAIE = CrearControl<QLineEdit>(cai, "DBEditCAIE");
    DBEditCAIE->setMaxLength(20);
    DBDateEditCAIEVto = CrearControl<QDateEdit>(cai, "DBDateEditCAIEVto");
    DBDateEditCAIEVto->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cxBnChkCAE = CrearControl<QPushButton>(cai, "cxBnChkCAE", QStringLiteral("ConstatarCAE"));
    fc->addWidget(new QLabel(QStringLiteral("Nro C.A.I/E :"), cai));
    fc->addWidget(DBEditCAIE);
    fc->addWidget(new QLabel(QStringLiteral("C.A.I/E Vto. :"), cai));
    fc->addWidget(DBDateEditCAIEVto);
    fc->addWidget(cxBnChkCAE);

    // Tabs.
    Pestanas = CrearControl<QTabWidget>(this, "Pestanas");
    auto *totales = new QWidget(Pestanas);
    auto *ft = new QFormLayout(totales);
    // Enlazar creates the fields as children of the dialog; adding them to a layout moves them to
    // the page that layout belongs to.
    ft->addRow(QStringLiteral("Neto Gravado"),
        Enlazar(QStringLiteral("NetoGravadoFinal"), "DBEditNetoGravado"));
    LblNetoNoGravado = new QLabel(QStringLiteral("Neto NoGravado"), totales);
    ft->addRow(
        LblNetoNoGravado, Enlazar(QStringLiteral("NetoNoGravadoFinal"), "DBEditNetoNoGravado"));
    ft->addRow(QStringLiteral("SubTotal"),
        Enlazar(QStringLiteral("TotalSinIVAIncluidoFinal"), "DBEditSubTotal"));
    Pestanas->addTab(totales, QStringLiteral("Totales"));

    auto *tasas = new QWidget(Pestanas);
    auto *fi = new QGridLayout(tasas);
    fi->addWidget(new QLabel(QStringLiteral("Gravado"), tasas), 0, 1);
    fi->addWidget(new QLabel(QStringLiteral("No Gravado"), tasas), 0, 2);
    fi->addWidget(new QLabel(QStringLiteral("Importe"), tasas), 0, 3);
    int r = 1;
    // qPrintable points into a temporary text that lives until the end of the statement; Enlazar
    // copies it into a QString before that.
    for (const TSlot &s : kSlots) {
        const QString n = QString::number(s.n);
        fi->addWidget(new QLabel(QString::fromUtf8(s.titulo), tasas), r, 0);
        fi->addWidget(Enlazar(QStringLiteral("BaseImpIVA") + n,
                          qPrintable(QStringLiteral("DBEditBaseImpIVA") + n)),
            r, 1);
        fi->addWidget(Enlazar(QStringLiteral("NoGrabadoIVA") + n,
                          qPrintable(QStringLiteral("DBEditNoGrabadoIVA") + n)),
            r, 2);
        fi->addWidget(Enlazar(QStringLiteral("ImporteIVA") + n,
                          qPrintable(QStringLiteral("DBEditImporteIVA") + n)),
            r++, 3);
    }
    fi->addWidget(new QLabel(QStringLiteral("Total IVA"), tasas), r, 0);
    fi->addWidget(Enlazar(QStringLiteral("ImporteIVAFinal"), "DBEditTotalIVA"), r, 3);
    Pestanas->addTab(tasas, QStringLiteral("Tasas IVA"));

    auto *percs = new QWidget(Pestanas);
    auto *fp = new QGridLayout(percs);
    JvCalcEditPercIVA = monto(percs, QStringLiteral("JvCalcEditPercIVA"));
    JvCalcEditPorcPercIVA = monto(percs, QStringLiteral("JvCalcEditPorcPercIVA"), true);
    JvCalcEditPercGanancias = monto(percs, QStringLiteral("JvCalcEditPercGanancias"));
    JvCalcEditPorcPercGanancias = monto(percs, QStringLiteral("JvCalcEditPorcPercGanancias"), true);
    JvCalcEditPercTtlIB = monto(percs, QStringLiteral("JvCalcEditPercTtlIB"));
    // Read-only because the amount is the total of the split by province, which is entered through
    // BtnPercRet.
    JvCalcEditPercTtlIB->setReadOnly(true);
    BtnPercRet = CrearControl<QPushButton>(percs, "BtnPercRet", QStringLiteral("..."));
    fp->addWidget(new QLabel(QStringLiteral("% Porc."), percs), 0, 1);
    fp->addWidget(new QLabel(QStringLiteral("Importe"), percs), 0, 2);
    // A line each: caption, rate, amount.
    const struct
    {
        const char *Titulo;
        QWidget *Porcentaje, *Importe;
    } percepciones[] = { { "Percepción IVA", JvCalcEditPorcPercIVA, JvCalcEditPercIVA },
        { "Percepción Ganancias", JvCalcEditPorcPercGanancias, JvCalcEditPercGanancias } };
    int fPerc = 1;
    for (const auto &p : percepciones) {
        fp->addWidget(new QLabel(QString::fromUtf8(p.Titulo), percs), fPerc, 0);
        fp->addWidget(p.Porcentaje, fPerc, 1);
        fp->addWidget(p.Importe, fPerc++, 2);
    }
    fp->addWidget(new QLabel(QStringLiteral("Tot.Percs.Ing.Brutos"), percs), 3, 0);
    fp->addWidget(JvCalcEditPercTtlIB, 3, 2);
    fp->addWidget(BtnPercRet, 3, 3);
    fp->addWidget(new QLabel(QStringLiteral("Otras Percepciónes :"), percs), 4, 0);
    // Names count from 1 and the arrays from 0: txtOtraPerc[2] is named txtOtraPerc3 and sits in
    // grid row 7, below the five rows already used.
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        txtOtraPerc[i] = CrearEdit(percs, qPrintable(QStringLiteral("txtOtraPerc") + n), 50);
        JvCalcEditPorcPercOtraPerc[i]
            = monto(percs, QStringLiteral("JvCalcEditPorcPercOtraPerc") + n, true);
        JvCalcEditPercOtraPerc[i] = monto(percs, QStringLiteral("JvCalcEditPercOtraPerc") + n);
        fp->addWidget(txtOtraPerc[i], 5 + i, 0);
        fp->addWidget(JvCalcEditPorcPercOtraPerc[i], 5 + i, 1);
        fp->addWidget(JvCalcEditPercOtraPerc[i], 5 + i, 2);
    }
    Pestanas->addTab(percs, QStringLiteral("Percepciones"));

    auto *cpts = new QWidget(Pestanas);
    auto *fn = new QGridLayout(cpts);
    JvCalcEditImpInt = monto(cpts, QStringLiteral("JvCalcEditImpInt"));
    fn->addWidget(new QLabel(QStringLiteral("Impuestos Internos"), cpts), 0, 0);
    fn->addWidget(JvCalcEditImpInt, 0, 1);
    fn->addWidget(new QLabel(QStringLiteral("Otros Conceptos No Gravados :"), cpts), 1, 0);
    // Rows 0 and 1 hold the internal taxes and the heading, so the concepts start at row 2.
    for (int j = 0; j < 4; ++j) {
        const QString n = QString::number(j + 1);
        txtOtrosCptsNG[j] = CrearEdit(cpts, qPrintable(QStringLiteral("txtOtrosCptsNG") + n), 50);
        JvCalcEditOtrosCptsNG[j] = monto(cpts, QStringLiteral("JvCalcEditOtrosCptsNG") + n);
        fn->addWidget(txtOtrosCptsNG[j], 2 + j, 0);
        fn->addWidget(JvCalcEditOtrosCptsNG[j], 2 + j, 1);
    }
    Pestanas->addTab(cpts, QStringLiteral("Conceptos No Gravados"));

    // The page is built in every case but stays out of the tabs; Preparar adds it for an import
    // voucher and hides it otherwise. Its fields are bound like the others, so MostrarCabecera and
    // CampoDejado look for their columns in the export/import row when the header lacks them.
    TabImportacion = new QWidget(Pestanas);
    auto *fm = new QFormLayout(TabImportacion);
    fm->addRow(QStringLiteral("FOB Total"), Enlazar(QStringLiteral("FOB"), "DBEditFOB"));
    fm->addRow(QStringLiteral("Flete"), Enlazar(QStringLiteral("Flete"), "DBEditFlete"));
    fm->addRow(QStringLiteral("Seguro"), Enlazar(QStringLiteral("Seguro"), "DBEditSeguro"));
    fm->addRow(QStringLiteral("(010) Derechos de Importación"),
        Enlazar(QStringLiteral("DerechosDeImportacion"), "DBEditDerechosDeImportacion"));
    fm->addRow(QStringLiteral("(011) Tasa de Estadística"),
        Enlazar(QStringLiteral("TasaEstadistica"), "DBEditTasaEstadistica"));

    auto *pie = new QHBoxLayout;
    cxChkBxCalcAuto = CrearControl<QCheckBox>(
        this, "cxChkBxCalcAuto", QStringLiteral("Calcular Automáticamente"));
    // This runs before the toggled signal is connected, so m_calc hears only of later changes.
    cxChkBxCalcAuto->setChecked(true);
    JvXPBtnChqScanPagos
        = CrearControl<QPushButton>(this, "JvXPBtnChqScanPagos", QStringLiteral("&Scanear"));
    pie->addWidget(cxChkBxCalcAuto);
    pie->addWidget(JvXPBtnChqScanPagos);
    pie->addStretch();
    pie->addWidget(new QLabel(QStringLiteral("TOTAL :"), this));
    pie->addWidget(Enlazar(QStringLiteral("TotalFinal"), "DBEditTotal"));

    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(datos);
    raiz->addWidget(cai);
    raiz->addWidget(Pestanas);
    raiz->addLayout(pie);
    raiz->addLayout(FilaBotones());

    // Perception and concept fields write their rows when left.
    QList<TEditImporte *> otros { JvCalcEditPercIVA, JvCalcEditPorcPercIVA, JvCalcEditPercGanancias,
        JvCalcEditPorcPercGanancias, JvCalcEditImpInt };
    for (int i = 0; i < 4; ++i)
        otros << JvCalcEditPorcPercOtraPerc[i] << JvCalcEditPercOtraPerc[i]
              << JvCalcEditOtrosCptsNG[i];
    // The concept texts are not connected: OtroTributoDejado reads them when the amount or rate
    // beside them is left. The gross-income total is not here either, since BtnPercRetClick stores
    // its rows.
    for (TEditImporte *e : otros)
        connect(e, &TEditImporte::Salida, this, [this, e] { OtroTributoDejado(e); });
    connect(cxChkBxCalcAuto, &QCheckBox::toggled, this, [this](bool on) { m_calc->CalcAuto = on; });
    connect(BtnFechas, &QPushButton::clicked, this, &TFrmFactDlgVerificadorCompras::BtnFechasClick);
    connect(
        cxBnChkCAE, &QPushButton::clicked, this, &TFrmFactDlgVerificadorCompras::cxBnChkCAEClick);
    connect(JvXPBtnChqScanPagos, &QPushButton::clicked, this,
        &TFrmFactDlgVerificadorCompras::JvXPBtnChqScanPagosClick);
    connect(
        BtnPercRet, &QPushButton::clicked, this, &TFrmFactDlgVerificadorCompras::BtnPercRetClick);
    connect(DBEditCAIE, &QLineEdit::editingFinished, this,
        [this] { FijarCabecera("CAIE", DBEditCAIE->text().trimmed()); });
    connect(DBDateEditCAIEVto, &QDateEdit::editingFinished, this, [this] {
        if (!m_cargando)
            FijarCabecera("CAIEVto", DBDateEditCAIEVto->date());
    });
    // activated is emitted for a choice by the user and not for an index set in code, so showing
    // the header's values in the combos does not write them back.
    connect(cxDBLkpCboBxTipo, QOverload<int>::of(&QComboBox::activated), this,
        [this] { FijarCabecera("Tipo", cxDBLkpCboBxTipo->currentData()); });
    connect(cxDBLkpCboBxProvincia, QOverload<int>::of(&QComboBox::activated), this,
        [this] { FijarCabecera("CodPROV", cxDBLkpCboBxProvincia->currentData()); });
    connect(cxDBLkpCboBxPtoVtaDef, QOverload<int>::of(&QComboBox::activated), this,
        &TFrmFactDlgVerificadorCompras::PtoVtaElegido);
}

TFrmFactDlgVerificadorCompras::~TFrmFactDlgVerificadorCompras() = default;

// Opens the header for editing only when needed, so several calls build up one edit, and leaves it
// unposted. BtnFechasClick sets three dates this way and then posts them together.
void TFrmFactDlgVerificadorCompras::FijarCabecera(const char *columna, const QVariant &valor)
{
    platform::Query &cab = *m_frm.Edicion().MyQCompTMP();
    if (!cab.isEditing())
        cab.edit();
    cab.fieldByName(QString::fromLatin1(columna)).setValue(valor);
}

TEditImporte *TFrmFactDlgVerificadorCompras::Enlazar(const QString &columna, const char *nombre)
{
    // Two maps serve the two directions: m_campos finds the field for a column when showing,
    // m_columnas the column for a field when leaving. A column may be bound only once, since a
    // second insert would replace the first.
    TEditImporte *e = monto(this, QString::fromLatin1(nombre));
    m_campos.insert(columna, e);
    m_columnas.insert(e, columna);
    // Passing through a field is not typing into it: leaving "Neto NoGravado" untouched must not
    // derive the taxed net again from the subtotal.
    connect(e, &TEditImporte::Tecleado, this, [this, e] { m_tecleados.insert(e); });
    // remove tells whether anything was typed and clears the mark at once, so passing through the
    // field again later does nothing.
    connect(e, &TEditImporte::Salida, this, [this, e] {
        if (m_tecleados.remove(e))
            CampoDejado(e);
    });
    return e;
}

// Shows the whole header and not just the field that was left, because a recalculation may have
// altered other columns than the one typed.
void TFrmFactDlgVerificadorCompras::MostrarCabecera()
{
    m_cargando = true;
    platform::Query &cab = *m_frm.Edicion().MyQCompTMP();
    platform::Query *exp
        = m_frm.Edicion().Borrador() ? m_frm.Edicion().Borrador()->MyQCompTMPExpImp : nullptr;
    // The header is asked first and the export/import row second, if there is one. A column found
    // in neither leaves its field as it was, as can happen to the import fields of a voucher
    // without that row.
    for (auto it = m_campos.cbegin(); it != m_campos.cend(); ++it) {
        platform::Field *c = cab.findField(it.key());
        if (!c && TieneFilaImportacion(exp))
            c = exp->findField(it.key());
        if (c)
            it.value()->FijarValor(ImporteCampo(*c));
    }
    EditNumero->setText(FormatearNroLegal(TextoCampo(cab, "NroPtoVta"), TextoCampo(cab, "Numero")));
    EditFecha->setText(TextoFecha(::Campo(cab, "Fecha_y_Hora")));
    EditFechaVto->setText(TextoFecha(::Campo(cab, "VENCE")));
    EditFechaLIVA->setText(TextoFecha(::Campo(cab, "FechaLibroIVA")));
    EditEmpresa->setText(TextoCampo(cab, "CodEmpresa").trimmed() + QStringLiteral(" - ")
        + TextoCampo(cab, "EmpresaNombre"));
    EditCUIT->setText(TextoCampo(cab, "CUIT"));
    EditCondIVA->setText(GetNombreCondicionIVA(quint8(EnteroCampo(cab, "CodCondIVA"))));
    DBEditCAIE->setText(TextoCampo(cab, "CAIE"));
    // A QDateEdit always holds a date, so a null due date appears as today. Showing it does not
    // write it to the header.
    DBDateEditCAIEVto->setDate(
        ::Campo(cab, "CAIEVto").isNull() ? QDate::currentDate() : ::Campo(cab, "CAIEVto").asDate());
    ElegirEnCombo(cxDBLkpCboBxTipo, EnteroCampo(cab, "Tipo"));
    ElegirEnCombo(cxDBLkpCboBxProvincia, EnteroCampo(cab, "CodPROV"));
    ElegirEnCombo(cxDBLkpCboBxPtoVtaDef, EnteroCampo(cab, "Id_PtoVta"));
    m_cargando = false;
}

// Stores the typed value first and only then recalculates, since m_calc works from the rows.
// TotalFinal is the exception: a typed total is stored and starts no recalculation from here.
void TFrmFactDlgVerificadorCompras::CampoDejado(TEditImporte *e)
{
    if (m_cargando)
        return;
    const QString col = m_columnas.value(e);
    platform::Query &cab = *m_frm.Edicion().MyQCompTMP();
    platform::Query *exp
        = m_frm.Edicion().Borrador() ? m_frm.Edicion().Borrador()->MyQCompTMPExpImp : nullptr;
    // A column the header lacks goes to the export/import row, which is opened here and stays open
    // until VerificarTotalesCompra posts or cancels it.
    if (cab.findField(col)) {
        m_calc->Fijar(col, e->Valor());
    } else if (TieneFilaImportacion(exp)) {
        if (!exp->isEditing())
            exp->edit();
        FijarImporteCampo(exp->fieldByName(col), e->Valor());
    }
    if (col == QLatin1String("NetoGravadoFinal") || col == QLatin1String("NetoNoGravadoFinal")) {
        m_calc->SalirNeto(col == QLatin1String("NetoNoGravadoFinal"));
    } else if (col.startsWith(QLatin1String("BaseImpIVA"))) {
        // Leaving BaseImpIVA5 makes col.right(1) "5", so slot 5 is handled as a change of its
        // taxed base; NoGrabadoIVA5 leads to the same slot with its non-taxed side as the source.
        m_calc->SalirSlot(col.right(1).toInt(), TCampoSlot::Gravado);
    } else if (col.startsWith(QLatin1String("NoGrabadoIVA"))) {
        m_calc->SalirSlot(col.right(1).toInt(), TCampoSlot::NoGravado);
    } else if (col != QLatin1String("TotalFinal")) {
        // Subtotal, total VAT, a slot's VAT and the import amounts.
        m_calc->RecalcularTotales();
    }
    MostrarCabecera();
}

// Finds which stored row the field belongs to, then writes amount and rate together. Either field
// of a pair leads to the same row: leaving the rate of Percepción IVA also stores the amount
// beside it.
void TFrmFactDlgVerificadorCompras::OtroTributoDejado(TEditImporte *e)
{
    if (m_cargando)
        return;
    namespace F = filasverificador;
    TFilaOtroTributo fila;
    QString concepto;
    TEditImporte *importe = nullptr, *porc = nullptr;
    QLineEdit *texto = nullptr;
    // These rows have fixed concepts taken from GetNombreTipoTributo. CargarOtrosTributos
    // recognises them by the same text, so both places must keep using it.
    if (e == JvCalcEditImpInt) {
        fila = F::ImpuestosInternos;
        importe = e;
        concepto = GetNombreTipoTributo(fila.IdTributo);
    } else if (e == JvCalcEditPercIVA || e == JvCalcEditPorcPercIVA) {
        fila = F::PercepcionIVA;
        importe = JvCalcEditPercIVA;
        porc = JvCalcEditPorcPercIVA;
        concepto = GetNombreTipoTributo(fila.IdTributo);
    } else if (e == JvCalcEditPercGanancias || e == JvCalcEditPorcPercGanancias) {
        fila = F::PercepcionGanancias;
        importe = JvCalcEditPercGanancias;
        porc = JvCalcEditPorcPercGanancias;
        concepto = GetNombreTipoTributo(fila.IdTributo);
    }
    // `!importe` skips the search when a fixed row has matched and ends it at the first hit.
    // Leaving JvCalcEditPorcPercOtraPerc[2] picks the amount and the text of index 2.
    for (int i = 0; i < 4 && !importe; ++i) {
        if (e == JvCalcEditPercOtraPerc[i] || e == JvCalcEditPorcPercOtraPerc[i]) {
            fila = F::OtraPercepcion;
            importe = JvCalcEditPercOtraPerc[i];
            porc = JvCalcEditPorcPercOtraPerc[i];
            texto = txtOtraPerc[i];
        } else if (e == JvCalcEditOtrosCptsNG[i]) {
            fila = F::OtroConceptoNoGravado;
            importe = e;
            texto = txtOtrosCptsNG[i];
        }
    }
    // Validar may pass a field that has no row of its own here, such as the read-only gross-income
    // total; nothing is written for it.
    if (!importe)
        return;
    if (texto) {
        concepto = texto->text().trimmed();
        // A row is found by its concept: without one there is nothing to store it under.
        if (concepto.isEmpty()) {
            // Taken before the fields are cleared: the message appears only if an amount or rate
            // is thrown away, and leaving an empty line stays silent.
            const bool habia = !importe->Valor().EsCero() || (porc && !porc->Valor().EsCero());
            importe->FijarValor(TImporte());
            if (porc)
                porc->FijarValor(TImporte());
            if (habia)
                MsjInformacion(QStringLiteral("Escriba el concepto antes de su importe."));
            return;
        }
    }
    // Rows without a rate field, which are the internal taxes and the non-taxed concepts, are
    // stored with a rate of zero.
    m_calc->GrabarOtroTributo(fila, concepto, importe->Valor(), porc ? porc->Valor() : TImporte());
    MostrarCabecera();
}

void TFrmFactDlgVerificadorCompras::CargarOtrosTributos()
{
    // Fields show the rows a previous opening stored, so that leaving one does not overwrite
    // its row with 0.
    m_cargando = true;
    platform::Query &ot = *m_frm.Edicion().MyQCompTMPOtrosTributos();
    ot.refresh();
    int otras = 0, cpts = 0;
    for (ot.first(); !ot.eof(); ot.next()) {
        const int trib = int(ot.fieldByName(QStringLiteral("Id_Tributo")).asInteger());
        const QString concepto = ot.fieldByName(QStringLiteral("Concepto")).asString();
        const TImporte imp = ImporteCampo(ot.fieldByName(QStringLiteral("Importe")));
        const TImporte porc = ImporteCampo(ot.fieldByName(QStringLiteral("Porc")));
        const bool ng = ot.fieldByName(QStringLiteral("EsCptoNoGravado")).asBoolean();
        // Tributes 1, 3 and 4 must also match their fixed concept. Tribute 7 is split by
        // EsCptoNoGravado: three such rows flagged false, true, false fill txtOtraPerc[0],
        // txtOtrosCptsNG[0] and txtOtraPerc[1]. Each group has four places, and the tests on
        // `otras` and `cpts` keep the indexes inside the arrays.
        if (trib == 1 && concepto == GetNombreTipoTributo(1)) {
            JvCalcEditImpInt->FijarValor(imp);
        } else if (trib == 3 && concepto == GetNombreTipoTributo(3)) {
            JvCalcEditPercIVA->FijarValor(imp);
            JvCalcEditPorcPercIVA->FijarValor(porc);
        } else if (trib == 4 && concepto == GetNombreTipoTributo(4)) {
            JvCalcEditPercGanancias->FijarValor(imp);
            JvCalcEditPorcPercGanancias->FijarValor(porc);
        } else if (trib == 7 && !ng && otras < 4) {
            txtOtraPerc[otras]->setText(concepto);
            JvCalcEditPorcPercOtraPerc[otras]->FijarValor(porc);
            JvCalcEditPercOtraPerc[otras++]->FijarValor(imp);
        } else if (trib == 7 && ng && cpts < 4) {
            txtOtrosCptsNG[cpts]->setText(concepto);
            JvCalcEditOtrosCptsNG[cpts++]->FijarValor(imp);
        }
    }
    // The loop does not add up the gross-income perceptions; m_calc supplies their total.
    JvCalcEditPercTtlIB->FijarValor(m_calc->TotalIBFilas());
    m_cargando = false;
}

// Runs once, between the constructor and the execution of the dialog; a second call would add the
// provinces and points of sale again. The combos have to be filled before MostrarCabecera picks
// the header's values in them, and the import row has to exist before its fields are shown.
void TFrmFactDlgVerificadorCompras::Preparar()
{
    platform::Query &cab = *m_frm.Edicion().MyQCompTMP();
    const TFacturador m = m_frm.Edicion().TipoFacturador;
    const bool notaCredito = m == TFacturador::TFNCreArticulos || m == TFacturador::TFNCreConcepto
        || m == TFacturador::TFNCreCompraArticulos || m == TFacturador::TFNCreCompraConcepto;
    SetOfByte tipos;
    // The types offered depend on the mode: the credit note modes offer credit notes only, while
    // the others choose among customs dispatches, bank expenses, purchase invoices and debit
    // notes.
    if (notaCredito) {
        tipos = TiposNotasCreditoCompra;
    } else {
        tipos = SetOfByte { TipoCmp::DespachoAPlaza, TipoCmp::GastoBancario } + TiposFacturasCompra
            + TiposNotasDebitoCompra;
    }
    LlenarCombo(cxDBLkpCboBxTipo,
        { QStringLiteral("SELECT Tipo, Nombre FROM TiposComprobantes"),
            QStringLiteral("WHERE (Tipo IN (") + ConjuntoATexto(tipos)
                + QStringLiteral("))AND Activo;") });
    // The list of the invoicing screen is copied with its data values; the query runs only if that
    // list was empty.
    for (int i = 0; i < m_frm.cxDBLkpCboBoxProvincia->count(); ++i)
        cxDBLkpCboBxProvincia->addItem(
            m_frm.cxDBLkpCboBoxProvincia->itemText(i), m_frm.cxDBLkpCboBoxProvincia->itemData(i));
    if (cxDBLkpCboBxProvincia->count() == 0)
        LlenarCombo(cxDBLkpCboBxProvincia,
            { QStringLiteral("SELECT Id_Provincia, Provincia FROM kztables.provincias") });
    // The activity is a subquery so that a point of sale with no matching activity still appears,
    // with a null in that column.
    auto pv = LeerDtMod({ QStringLiteral("SELECT P.Id_PtoVta, P.NroPtoVta, P.Descripcion,"),
        QStringLiteral("       (SELECT CONCAT(A.CodActividad,' - ', A.DescActividad)"),
        QStringLiteral("        FROM Entidades_Actividades AS A"),
        QStringLiteral("        WHERE (P.CodActividad = A.CodActividad)AND NOT(A.Estado = "
                       "22)AND(P.Id_Entidad = A.Id_Entidad))AS Actividad"),
        QStringLiteral("FROM PuntosDeVentas AS P"),
        QStringLiteral("WHERE ") + ArmaFiltroSistema(32, QStringLiteral("P")),
        QStringLiteral("ORDER BY P.NroPtoVta") });
    for (pv->first(); !pv->eof(); pv->next())
        cxDBLkpCboBxPtoVtaDef->addItem(pv->fieldByName(QStringLiteral("NroPtoVta")).asString()
                + QStringLiteral(" - ") + pv->fieldByName(QStringLiteral("Descripcion")).asString()
                + QStringLiteral(" - ") + pv->fieldByName(QStringLiteral("Actividad")).asString(),
            pv->fieldByName(QStringLiteral("Id_PtoVta")).asInteger());

    // Suppose the user accepted a non-taxed net of 130, of which 30 were concept rows: Inicial is
    // 100 and Dejado 130. If the header still says 130, the starting net goes back to 100, so the
    // 30 are not counted twice. If it now says 150, it has changed since, and 150 is taken as it
    // is.
    m_calc->TtlNoGravadoOri = ImporteCampo(cab.fieldByName(QStringLiteral("NetoNoGravadoFinal")));
    // An earlier accepted opening left the concept rows inside the header's non-taxed net.
    if (const TComprobanteTmp *b = m_frm.Edicion().Borrador();
        b && b->NoGravadoVerificado.Hay && b->NoGravadoVerificado.Dejado == m_calc->TtlNoGravadoOri)
        m_calc->TtlNoGravadoOri = b->NoGravadoVerificado.Inicial;
    // The draft knows the rates only of the slots its lines use: a slot the user fills here
    // takes the entity's rate, or its VAT would always come out 0.
    for (int n = 2; n <= 9; ++n) {
        // Slot 3 is the 0% rate, so zero is its proper value. For the others a rate already on the
        // header wins: with PorcIVA6 at zero and an entity rate of 27, 27 is stored; with a
        // non-zero rate there, nothing changes. PorcentajesIVA is indexed by slot and must reach
        // index 9.
        const QString porc = QStringLiteral("PorcIVA") + QString::number(n);
        if (n != 3 && ImporteCampo(cab.fieldByName(porc)).EsCero()
            && !m_frm.Edicion().PorcentajesIVA[size_t(n)].EsCero())
            m_calc->Fijar(porc, m_frm.Edicion().PorcentajesIVA[size_t(n)]);
    }

    // The supplier's earlier code fills only a draft that has none.
    if (cab.fieldByName(QStringLiteral("CAIE")).asString().trimmed().isEmpty()) {
        TRComprobante ult;
        // The earlier voucher is looked up by company, point of sale and type, the last two read
        // from the header as it is now.
        if (CargarUltComprobanteConCAIE(m_frm.Edicion().Emp.IdEmpresa,
                cab.fieldByName(QStringLiteral("NroPtoVta")).asString(),
                quint16(cab.fieldByName(QStringLiteral("Tipo")).asInteger()), ult)) {
            FijarCabecera("CAIE", ult.CAIE);
            // A zero due date means none, so the header's own is left alone.
            if (ult.CAIEVto != 0)
                FijarCabecera("CAIEVto", FechaAQDate(ult.CAIEVto));
        }
    }

    // Import handling needs both the importer activity enabled and the customs dispatch mode.
    // m_calc gets the same flag, so that the calculation and the visible tab agree.
    const bool importacion
        = AccionHabilitada(m_frm.Edicion().ActImportador) && m == TFacturador::TFDespachoAPlaza;
    m_calc->Importacion = importacion;
    if (importacion) {
        Pestanas->addTab(TabImportacion, QStringLiteral("Importación"));
        LblNetoNoGravado->setText(QStringLiteral("(500) Arancel SIM IMPO"));
        platform::Query *exp = m_frm.Edicion().Borrador()->MyQCompTMPExpImp;
        exp->setKeyFields(QStringLiteral("Id_TmpComp")); // one row per draft
        // The new row stays unposted while the dialog runs: VerificarTotalesCompra posts it on
        // acceptance and cancels it otherwise. FOB starts from the header's subtotal.
        if (exp->isEmpty()) {
            exp->append();
            exp->fieldByName(QStringLiteral("Id_TmpComp"))
                .setAsInteger(m_frm.Edicion().IdCompTmp());
            FijarImporteCampo(exp->fieldByName(QStringLiteral("FOB")),
                ImporteCampo(cab.fieldByName(QStringLiteral("TotalSinIVAIncluidoFinal"))));
        }
    } else {
        // The page is already a child of the tab widget, so unless hidden it would show on top of
        // it, outside any tab.
        TabImportacion->hide();
    }
    CargarOtrosTributos();
    MostrarCabecera();
    Pestanas->setCurrentIndex(0);
}

// A cancelled request returns before any date is written. The post also stores whatever other
// header changes were still open.
void TFrmFactDlgVerificadorCompras::BtnFechasClick()
{
    platform::Query &cab = *m_frm.Edicion().MyQCompTMP();
    TDateTime fecha = QDateTimeAFecha(cab.fieldByName(QStringLiteral("Fecha_y_Hora")).asDateTime());
    TDateTime libro
        = QDateTimeAFecha(cab.fieldByName(QStringLiteral("FechaLibroIVA")).asDateTime());
    TDateTime vence = QDateTimeAFecha(cab.fieldByName(QStringLiteral("VENCE")).asDateTime());
    if (ServiciosFacturador().PedirFechasCompra(fecha, libro, vence) != QMessageBox::Ok)
        return;
    FijarCabecera("Fecha_y_Hora", FechaAQDateTime(fecha));
    FijarCabecera("FechaLibroIVA", FechaAQDate(libro));
    FijarCabecera("VENCE", FechaAQDate(vence));
    cab.post();
    MostrarCabecera();
}

// The point of sale is kept on the header and on the detail lines. The lines are changed by a
// direct UPDATE of the draft's rows, so the open detail query has to be refreshed to see it.
void TFrmFactDlgVerificadorCompras::PtoVtaElegido()
{
    if (m_cargando)
        return;
    const qint64 id = cxDBLkpCboBxPtoVtaDef->currentData().toLongLong();
    FijarCabecera("Id_PtoVta", id);
    EjecutarDtMod(
        { QStringLiteral("UPDATE TMP_ComprobanteDetalle SET Id_PtoVta = :pv"),
            QStringLiteral("WHERE (Id_TmpComp = :tmp)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("pv")).setAsInteger(id);
            q.paramByName(QStringLiteral("tmp")).setAsInteger(m_frm.Edicion().IdCompTmp());
        },
        QStringLiteral("No se pudo cambiar el punto de venta de los renglones"));
    if (m_frm.Edicion().MyQCompDetTMP())
        m_frm.Edicion().MyQCompDetTMP()->refresh();
}

// Builds a voucher record from the header and passes through two gates: if ConstatarComprobanteFE
// returns false no form is opened, and if the form does not open nothing is printed. The code is
// read from the header, where leaving DBEditCAIE puts it.
void TFrmFactDlgVerificadorCompras::cxBnChkCAEClick()
{
    platform::Query &cab = *m_frm.Edicion().MyQCompTMP();
    if (TextoCampo(cab, "CAIE").trimmed().isEmpty()) {
        MsjInformacion(QStringLiteral("Debe especificar un numero de CAE."));
        return;
    }
    TRComprobante comp;
    // Clearing comes first, so that members not assigned below hold no leftovers.
    LimpiarRegistroComprobante(comp);
    comp.Fecha = QDateTimeAFecha(::Campo(cab, "Fecha_y_Hora").asDateTime());
    AsignarTexto(comp.NroPtoVta, TextoCampo(cab, "NroPtoVta"), 4);
    AsignarTexto(comp.NroComprobante, TextoCampo(cab, "Numero"), 20);
    comp.TipoComprobante = quint8(EnteroCampo(cab, "Tipo"));
    AsignarTexto(comp.NroCUIT, TextoCampo(cab, "CUIT"), 20);
    AsignarTexto(comp.NombreEmpresa, TextoCampo(cab, "EmpresaNombre"), 40);
    comp.Total = ImporteCampo(cab, "TotalFinal");
    AsignarTexto(comp.CAIE, TextoCampo(cab, "CAIE").trimmed(), 20);
    if (!ServiciosComprobanteLIva().ConstatarComprobanteFE(comp))
        return;
    if (!ServiciosFormulariosAFIP().AbrirFormularioAFIP(FormularioAFIPConstatacionCAE))
        return;
    QString pdf;
    ServiciosFormulariosAFIP().ImprimirFormularioAFIP(
        FormularioAFIPConstatacionCAE, QString(), {}, 0, comp, pdf);
}

// Keeps the scanned image as JPEG under the draft's number. A scan that is not completed returns
// before the table is touched. IF NOT EXISTS leaves earlier images in place, and a further scan
// adds another row.
void TFrmFactDlgVerificadorCompras::JvXPBtnChqScanPagosClick()
{
    QImage imagen;
    if (!EscanearImagen(QStringLiteral("Escanear Comprobante"), imagen))
        return;
    const QByteArray jpeg = ImagenAStreamJPEG(imagen);
    // The draft's table lives on this connection; one opened again has lost it.
    ConsultaDtMod({ QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS CompsImgTmp"),
                      QStringLiteral("(IdCompTMP BIGINT, FileBin LONGBLOB DEFAULT NULL)") })
        ->execSql();
    EjecutarDtMod(
        { QStringLiteral("INSERT INTO CompsImgTmp (IdCompTMP, FileBin) VALUES (:tmp, :bin)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("tmp")).setAsInteger(m_frm.Edicion().IdCompTmp());
            q.paramByName(QStringLiteral("bin")).setValue(jpeg);
        },
        QStringLiteral("No se pudo guardar la imagen escaneada"));
}

// Loads the stored split, lets the user change it and writes it back. The base offered is taxed
// plus non-taxed net, so 1,000 and 200 give 1,200. The total is shown and the voucher recalculated
// only after the rows were stored; otherwise the screen keeps the old figures.
void TFrmFactDlgVerificadorCompras::BtnPercRetClick()
{
    TAROtrosTributos entradas;
    m_calc->CargarEntradasIB(entradas);
    TImporte total;
    const TImporte base = m_calc->Importe(QStringLiteral("NetoGravadoFinal"))
        + m_calc->Importe(QStringLiteral("NetoNoGravadoFinal"));
    if (PedirPercepcionesIBProvincias(entradas, total, base) != QMessageBox::Ok)
        return;
    // Clearing every province clears the rows too: an accepted split is what gets stored.
    if (!m_calc->GrabarPercepcionesIB(entradas))
        return;
    JvCalcEditPercTtlIB->FijarValor(total);
    m_calc->RecalcularTotales();
    MostrarCabecera();
}

bool TFrmFactDlgVerificadorCompras::Validar()
{
    // F2 leaves no field: the one being typed in counts as left.
    if (auto *e = qobject_cast<TEditImporte *>(QApplication::focusWidget());
        e && e->window() == this) {
        // A value the field itself rejects stops the acceptance before it is stored.
        if (!e->Comprobar())
            return false;
        // Fields made by Enlazar are stored only if typed in, just as when they are left normally.
        // Perception and concept fields carry no such mark, so they go to OtroTributoDejado in any
        // case.
        if (m_columnas.contains(e)) {
            if (m_tecleados.remove(e))
                CampoDejado(e);
        } else
            OtroTributoDejado(e);
    }
    // Differences are reported but do not block: the user has the last word in the confirmation
    // below. The check on the period does block, and it comes before the question, so that a
    // voucher it refuses is not confirmed first.
    const QString diferencias = m_calc->VerificarTotales(JvCalcEditPercTtlIB->Valor());
    MostrarCabecera();
    if (!diferencias.isEmpty())
        MsjError(diferencias);
    if (!VerificarPeriodoActivo(QDateTimeAFecha(m_frm.Edicion()
                                                    .MyQCompTMP()
                                                    ->fieldByName(QStringLiteral("Fecha_y_Hora"))
                                                    .asDateTime())))
        return false;
    return MsjConfirmacion(QStringLiteral("Realiza la operación?."));
}

// True only when the user accepted. Without the header or the other-taxes query it returns false
// before creating the dialog, whose constructor dereferences both.
bool VerificarTotalesCompra(TFrmFacturador &frm)
{
    if (!frm.Edicion().MyQCompTMP() || !frm.Edicion().MyQCompTMPOtrosTributos())
        return false;
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmFactDlgVerificadorCompras> dlg(frm, PropietarioDialogo());
    dlg->Preparar();
    const TModalResult r = dlg.Ejecutar();
    // dlg.get() is tested because the figures come from the dialog, which may no longer exist
    // after it ran.
    if (r == QMessageBox::Ok && frm.Edicion().Borrador() && dlg.get()) {
        // Also a net typed without the automatic calculation holds the concept rows.
        const TImporte dejado = ImporteCampo(
            frm.Edicion().MyQCompTMP()->fieldByName(QStringLiteral("NetoNoGravadoFinal")));
        // With 130 left in the header and 30 in concept rows this stores { true, 100, 130 }, which
        // Preparar compares with the header on the next opening.
        frm.Edicion().Borrador()->NoGravadoVerificado
            = { true, dejado - dlg->Calculo().ConceptosNoGravados(), dejado };
    }
    platform::Query *exp
        = frm.Edicion().Borrador() ? frm.Edicion().Borrador()->MyQCompTMPExpImp : nullptr;
    // Closes the edit that Preparar or CampoDejado may have opened on the export/import row.
    // Cancelling also drops a row appended by Preparar, so a rejected dialog leaves no new import
    // row behind.
    if (r == QMessageBox::Ok && exp && exp->isEditing())
        exp->post();
    else if (exp && exp->isEditing())
        exp->cancel();
    return r == QMessageBox::Ok;
}
