/*
 * Asks for the options of a VAT book and runs its printing or its export to Excel. Abrir fills the
 * lists, proposes the current month and selects the book class; AplicarClase then adapts the form
 * and brings that class's next page number from the branch. Both buttons go through Ejecutar,
 * which gathers the controls with Opciones and calls the action once, or once per province. Three
 * settings are not just options of the run: the Z-closing box, the consecutive-pages box and the
 * page number are written to the branch as soon as they change.
 */
#include "taxbooks/pantalla/frmlibroivaseteo.h"

#include "foundation/clicsbotones.h"
#include "foundation/disposicionform.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgfecha.h"
#include "foundation/kzfechas.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/teclasform.h"
#include "foundation/valoresenteros.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "session/permisos.h"
#include "taxbooks/exportacionlibroiva.h"
#include "taxbooks/pantalla/frmlibroivaeditarformato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char *const kMeses[] = { "Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio",
    "Agosto", "Septiembre", "Octubre", "Noviembre", "Diciembre" };

QCheckBox *casilla(QWidget *padre, const QString &texto, bool marcada = false)
{
    auto *c = new QCheckBox(texto, padre);
    c->setChecked(marcada);
    return c;
}

} // namespace

TFrmLibroIVASeteo::TFrmLibroIVASeteo(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmLibroIVASeteo"));
    setWindowTitle(QStringLiteral("Libro de I.V.A."));
    CmbClase = new QComboBox(this);
    // The order is relied on elsewhere: AplicarClase and Abrir translate between these positions,
    // 0 to 2, and the class.
    CmbClase->addItems(
        { QStringLiteral("Compra"), QStringLiteral("Venta"), QStringLiteral("Recibos") });
    CmbMes = new QComboBox(this);
    for (const char *m : kMeses)
        CmbMes->addItem(QString::fromLatin1(m));
    CmbAnio = new QComboBox(this);
    CmbAnio->setEditable(true);
    // The list reaches next year; as the combo is editable, other years can be typed and are
    // checked by ElegirAnio.
    const int proximo = QDate::currentDate().year() + 1;
    for (int a = 1980; a <= proximo; ++a)
        CmbAnio->addItem(QString::number(a));
    DtDesde = CrearSelectorFecha(this, QStringLiteral("DtDesde"));
    DtHasta = CrearSelectorFecha(this, QStringLiteral("DtHasta"));
    DtListado = CrearSelectorFecha(this, QStringLiteral("DtListado"));
    CmbFormato = new QComboBox(this);
    BtnFormato = new QPushButton(QStringLiteral("..."), this);
    BtnFormato->setMaximumWidth(30);

    PnlPtosVta = new QGroupBox(QStringLiteral("Puntos de Ventas"), this);
    ChkTodosPtosVta = casilla(PnlPtosVta, QStringLiteral("Todos los Puntos de Ventas"), true);
    LstPtosVta = new QListWidget(PnlPtosVta);
    LstPtosVta->setEnabled(false);
    LstPtosVta->setToolTip(QStringLiteral("Seleccione Puntos de Ventas"));
    auto *lp = new QVBoxLayout(PnlPtosVta);
    lp->addWidget(ChkTodosPtosVta);
    lp->addWidget(LstPtosVta);

    auto *grpProv = new QGroupBox(QStringLiteral("Provincia"), this);
    ChkPorProvincia = casilla(grpProv, QStringLiteral("&Por Provincia"));
    CmbProvincia = new QComboBox(grpProv);
    CmbProvincia->setEnabled(false);
    ChkTodasProvincias = casilla(grpProv, QStringLiteral("Todas las Provincias Automáticamente"));
    ChkTodasProvincias->setEnabled(false);
    ChkResumenProvincias = casilla(grpProv, QStringLiteral("Con Resumen"));
    auto *lv = new QVBoxLayout(grpProv);
    lv->addWidget(ChkPorProvincia);
    lv->addWidget(CmbProvincia);
    lv->addWidget(ChkTodasProvincias);
    lv->addWidget(ChkResumenProvincias);

    ChkResumen = casilla(this, QStringLiteral("Con &Resumen"), true);
    ChkOrdenTipo = casilla(this, QStringLiteral("&Ordenado por Tipo Comprobante"));
    ChkAgrupar = casilla(this, QStringLiteral("&Agrupar Comprobantes Consecutivos"));
    ChkCierreZ = casilla(this, QStringLiteral("Libro de IVA con Cierre &Z"));
    SpnProximaPagina = new QSpinBox(this);
    SpnProximaPagina->setRange(1, 65535);
    ChkConsecutivo = casilla(this, QStringLiteral("Número de Páginas Consecutivo "));

    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir [F2]"), this);
    BtnExcel = new QPushButton(QStringLiteral("Exportar a Excel"), this);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);

    auto *datos = new QWidget(this);
    DisponerFilas(datos,
        { { "Libro :", CmbClase }, { "Mes :", { CmbMes, CmbAnio } }, { "Desde :", DtDesde },
            { "Hasta :", DtHasta }, { "Listado :", DtListado },
            { "Formato :", { CmbFormato, BtnFormato } },
            { "Próximo Nro.de Página :", SpnProximaPagina }, TFilaForm::Ancho(ChkConsecutivo),
            TFilaForm::Ancho(ChkResumen), TFilaForm::Ancho(ChkOrdenTipo),
            TFilaForm::Ancho(ChkAgrupar), TFilaForm::Ancho(ChkCierreZ) });
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addWidget(datos);
    auto *derecha = new QVBoxLayout;
    derecha->addWidget(PnlPtosVta);
    derecha->addWidget(grpProv);
    cuerpo->addLayout(derecha);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(BtnImprimir);
    botones->addWidget(BtnExcel);
    botones->addWidget(BtnCancelar);
    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(cuerpo);
    raiz->addLayout(botones);

    // Both actions are held as function objects, so Ejecutar can treat printing and exporting
    // alike.
    AccionImprimir = [](const TOpcionesLibroIVA &o) { ImprimirLibroIVA(o); };
    AccionExcel
        = [this](const TOpcionesLibroIVA &o) { ExportarLibroIVAExcel(o, o.FechaListado, this); };

    // The activated signal comes from the user's choice, so the selections made by Abrir do not
    // run these handlers.
    connect(CmbClase, &QComboBox::activated, this, [this] { AplicarClase(); });
    connect(CmbMes, &QComboBox::activated, this, [this](int i) { ElegirMes(i); });
    connect(
        CmbAnio, &QComboBox::activated, this, [this](int i) { ElegirAnio(CmbAnio->itemText(i)); });
    // A typed year need not be an item of the list, so it is also picked up when the editor loses
    // the focus or Enter is pressed.
    connect(CmbAnio->lineEdit(), &QLineEdit::editingFinished, this,
        [this] { ElegirAnio(CmbAnio->currentText()); });
    connect(ChkTodosPtosVta, &QCheckBox::toggled, this, [this](bool todos) {
        // The list is rebuilt each time the box is cleared, so earlier ticks are not remembered.
        // It starts with all its items ticked, and the user removes those not wanted.
        LstPtosVta->clear();
        LstPtosVta->setEnabled(!todos);
        if (todos)
            return;
        QStringList sql { QStringLiteral("SELECT P.Id_PtoVta, P.NroPtoVta, P.Descripcion "
                                         "FROM PuntosDeVentas AS P") };
        const QString filtro = FiltroPtosVtaDenegados(41, QStringLiteral("P"));
        // With an empty filter the WHERE is left out, as the word alone would break the statement.
        if (!filtro.trimmed().isEmpty())
            sql << QStringLiteral("WHERE ") + filtro;
        sql << QStringLiteral("ORDER BY P.NroPtoVta");
        auto q = LeerDtMod(sql);
        for (q->first(); !q->eof(); q->next()) {
            // Giving the list as parent already inserts the item, so no addItem follows.
            auto *it = new QListWidgetItem(
                TextoCampo(*q, "NroPtoVta") + QStringLiteral(" - ") + TextoCampo(*q, "Descripcion"),
                LstPtosVta);
            it->setData(Qt::UserRole, int(EnteroCampo(*q, "Id_PtoVta")));
            it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
            it->setCheckState(Qt::Checked);
        }
    });
    connect(ChkPorProvincia, &QCheckBox::toggled, this, [this](bool si) {
        ChkTodasProvincias->setEnabled(si);
        // The province can be picked only when filtering by one and not running through them all;
        // the next handler applies the same condition from the other box.
        CmbProvincia->setEnabled(si && !ChkTodasProvincias->isChecked());
    });
    connect(ChkTodasProvincias, &QCheckBox::toggled, this,
        [this](bool todas) { CmbProvincia->setEnabled(ChkPorProvincia->isChecked() && !todas); });
    connect(ChkCierreZ, &QCheckBox::toggled, this,
        [this](bool si) { GuardarOpcionSucursal("IncluyeCierresZEnIVA", si ? 1 : 0); });
    connect(ChkConsecutivo, &QCheckBox::toggled, this,
        [this](bool si) { GuardarOpcionSucursal("PagsLibroIvaCorrelativas", si ? 1 : 0); });
    // Saved when the editing ends and not at each keystroke. Receipts have no column for the
    // number, so theirs is not stored.
    connect(SpnProximaPagina, &QSpinBox::editingFinished, this, [this] {
        if (ColumnaProximaPagina())
            GuardarOpcionSucursal(ColumnaProximaPagina(), SpnProximaPagina->value());
    });
    ConectarClics(this,
        { { BtnFormato,
              [this] {
                  const qint64 id = CmbFormato->currentData().toLongLong();
                  if (id != 0) {
                      EditarFormatoLibroIVA(0, id);
                      // The editor may have changed the format, so the list is read again and the
                      // same id selected.
                      CargarFormatos(id);
                  }
              } },
            { BtnImprimir, [this] { Imprimir(); } }, { BtnExcel, [this] { ExportarExcel(); } },
            { BtnCancelar, &QDialog::reject } });
}

void TFrmLibroIVASeteo::CargarFormatos(qint64 actual)
{
    CmbFormato->clear();
    auto q = LeerDtMod({ QStringLiteral("SELECT Id_LibroIVAFormato, NombreFormato FROM "
                                        "LibroIvaFormatos ORDER BY NombreFormato") });
    for (q->first(); !q->eof(); q->next())
        CmbFormato->addItem(TextoCampo(*q, "NombreFormato"), EnteroCampo(*q, "Id_LibroIVAFormato"));
    // An id not in the list, such as the 0 passed by Abrir, falls back to the first format.
    const int i = CmbFormato->findData(actual);
    CmbFormato->setCurrentIndex(i >= 0 ? i : 0);
}

bool TFrmLibroIVASeteo::Abrir(TClaseLIva clase)
{
    ClaseLIva = clase;
    {
        auto q = LeerDtMod({ QStringLiteral(
            "SELECT Id_Provincia, Provincia FROM kztables.Provincias ORDER BY Id_Provincia") });
        // Items are added without clearing the combo, so a second call of Abrir on the same form
        // would repeat the provinces.
        for (q->first(); !q->eof(); q->next())
            CmbProvincia->addItem(
                TextoCampo(*q, "Provincia").trimmed(), int(EnteroCampo(*q, "Id_Provincia")));
    }
    const QDate hoy = QDate::currentDate();
    // QDate counts months from 1 and the combo from 0: March is month 3 and index 2.
    CmbMes->setCurrentIndex(hoy.month() - 1);
    CmbAnio->setCurrentText(QString::number(hoy.year()));
    const TDateTime ahora = QDateAFecha(hoy);
    DtDesde->setDate(FechaAQDate(PrimerDiaDelMes(ahora)));
    DtHasta->setDate(FechaAQDate(UltimoDiaDelMes(ahora)));
    DtListado->setDate(FechaAQDate(UltimoDiaDelMes(ahora)));
    CargarFormatos(0);
    // A book cannot be laid out without a format, so the form is not even shown.
    if (CmbFormato->count() == 0) {
        MsjError(QStringLiteral("No se encuentran Formatos de Libro de IVA disponibles."));
        return false;
    }
    // Signals are blocked because toggled would write to the branch the very value just read from
    // it. The same goes for the next box.
    ChkCierreZ->blockSignals(true);
    ChkCierreZ->setChecked(OpcionSucursal("IncluyeCierresZEnIVA"));
    ChkCierreZ->blockSignals(false);
    ChkConsecutivo->blockSignals(true);
    ChkConsecutivo->setChecked(OpcionSucursal("PagsLibroIvaCorrelativas"));
    ChkConsecutivo->blockSignals(false);
    CmbClase->setCurrentIndex(clase == TClaseLIva::Compras ? 0
            : clase == TClaseLIva::Ventas                  ? 1
                                                           : 2);
    // Called explicitly, since setCurrentIndex does not emit activated.
    AplicarClase();
    return true;
}

const char *TFrmLibroIVASeteo::ColumnaProximaPagina() const
{
    switch (ClaseLIva) {
    case TClaseLIva::Ventas:
        return "LIVAVentaProximoNroHoja";
    case TClaseLIva::Compras:
        return "LIVACompraProximoNroHoja";
    case TClaseLIva::Recibos:
        break;
    }
    // Callers must test for null: receipts have no stored page number.
    return nullptr;
}

void TFrmLibroIVASeteo::AplicarClase()
{
    const int i = CmbClase->currentIndex();
    ClaseLIva = i == 0 ? TClaseLIva::Compras : i == 1 ? TClaseLIva::Ventas : TClaseLIva::Recibos;
    // Purchases are not filtered by point of sale, and PuntosDeVenta returns an empty list for
    // them to match.
    PnlPtosVta->setVisible(ClaseLIva != TClaseLIva::Compras);
    // For receipts, or without an open branch row, the page number stays as it was in the spinner.
    if (const char *c = ColumnaProximaPagina();
        c && DtMod && DtMod->MyTSucursales->isActive() && !DtMod->MyTSucursales->isEmpty()) {
        const platform::Field *f = DtMod->MyTSucursales->findField(QLatin1String(c));
        // A missing column or a number not above 0 becomes page 1. Setting the value does not emit
        // editingFinished, so nothing is written back.
        SpnProximaPagina->setValue(f && f->asInteger() > 0 ? int(f->asInteger()) : 1);
    }
}

void TFrmLibroIVASeteo::GuardarOpcionSucursal(const char *columna, int valor)
{
    const int suc = GetIdSucursal();
    // Without a current branch there is no row to update, so the setting holds for this form only.
    if (suc == 0)
        return;
    // The column name is one of ours; the values are bound.
    if (EjecutarDtMod({ QStringLiteral("UPDATE Sucursales SET %1 = :v WHERE Id_Sucursal = :s")
                              .arg(QLatin1String(columna)) },
            ValoresEnteros({ { "v", valor }, { "s", suc } }),
            QStringLiteral("No se pudo grabar la Sucursal")))
        PosicionarSucursal(suc);
}

void TFrmLibroIVASeteo::ElegirMes(int indice)
{
    if (indice < 0)
        return;
    // The year comes from the start date and not from the year combo, whose text may be half
    // typed. Index 1 with a start date in 2024 gives 1 to 29 February 2024, replacing days chosen
    // by hand; the listing date is left alone.
    const int anio = DtDesde->date().year();
    const QDate desde(anio, indice + 1, 1);
    DtDesde->setDate(desde);
    DtHasta->setDate(QDate(anio, indice + 1, desde.daysInMonth()));
}

void TFrmLibroIVASeteo::ElegirAnio(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return;
    bool ok = false;
    const int anio = texto.trimmed().toInt(&ok);
    if (!ok || anio < 1900 || anio > 9999) {
        MsjError(QStringLiteral("\"%1\" no es un año válido.").arg(texto.trimmed()));
        // Puts back the year still in force, so that the combo and the dates agree after a refused
        // entry.
        CmbAnio->setCurrentText(QString::number(DtDesde->date().year()));
        return;
    }
    // The month is kept and the range becomes the whole month of the new year. A start date in
    // February 2023 with 2024 typed gives 1 to 29 February 2024; starting from day 1 avoids a date
    // that the new year lacks.
    const int mes = DtDesde->date().month();
    const QDate desde(anio, mes, 1);
    DtDesde->setDate(desde);
    DtHasta->setDate(QDate(anio, mes, desde.daysInMonth()));
}

QList<int> TFrmLibroIVASeteo::PuntosDeVenta() const
{
    QList<int> r;
    // Here the empty list stands for no restriction by point of sale.
    if (ChkTodosPtosVta->isChecked() || ClaseLIva == TClaseLIva::Compras)
        return r;
    for (int i = 0; i < LstPtosVta->count(); ++i)
        if (LstPtosVta->item(i)->checkState() == Qt::Checked)
            r << LstPtosVta->item(i)->data(Qt::UserRole).toInt();
    return r;
}

TOpcionesLibroIVA TFrmLibroIVASeteo::Opciones(int codProv) const
{
    TOpcionesLibroIVA o;
    o.Clase = ClaseLIva;
    o.IdFormato = CmbFormato->currentData().toLongLong();
    o.PtosVta = PuntosDeVenta();
    o.ResumenPorProvincia = ChkResumenProvincias->isChecked();
    // The province code travels in the options whether or not this is set; the flag tells that the
    // user asked for the filter.
    o.FiltraPorProvincia = ChkPorProvincia->isChecked();
    o.Resumen = ChkResumen->isChecked();
    o.OrdenPorTipo = ChkOrdenTipo->isChecked();
    o.Agrupar = ChkAgrupar->isChecked();
    o.ProximaPagina = SpnProximaPagina->value();
    o.PaginasConsecutivas = ChkConsecutivo->isChecked();
    // Comes from the caller and not from the combo, because Ejecutar goes through the provinces
    // without moving the combo.
    o.CodProv = codProv;
    o.FechaListado = QDateAFecha(DtListado->date());
    o.Hasta = QDateAFecha(DtHasta->date());
    o.Desde = QDateAFecha(DtDesde->date());
    return o;
}

void TFrmLibroIVASeteo::Ejecutar(const std::function<void(const TOpcionesLibroIVA &)> &accion)
{
    // While the form is disabled neither the buttons nor F2 can start a second run on top of this
    // one.
    setEnabled(false);
    struct THabilitar
    {
        QWidget *w;
        // The destructor enables the form again on every way out, including an exception thrown by
        // the action.
        ~THabilitar() { w->setEnabled(true); }
    } habilitar { this };
    // Reads the class and the branch's page number again before the options are gathered.
    AplicarClase();
    if (ChkPorProvincia->isChecked() && ChkTodasProvincias->isChecked()) {
        for (int i = 0; i < CmbProvincia->count(); ++i) {
            const int prov = CmbProvincia->itemData(i).toInt();
            // An entry with code 0 is no province of its own and is skipped. With codes 0, 1 and 2
            // in the combo the action runs twice, for 1 and for 2, and the options are gathered
            // afresh each time.
            if (prov != 0)
                accion(Opciones(prov));
        }
        CmbProvincia->setCurrentIndex(0);
    } else {
        // An empty combo gives code 0.
        accion(Opciones(CmbProvincia->currentData().toInt()));
    }
}

void TFrmLibroIVASeteo::Imprimir()
{
    Ejecutar(AccionImprimir);
}

void TFrmLibroIVASeteo::ExportarExcel()
{
    Ejecutar(AccionExcel);
}

void TFrmLibroIVASeteo::keyPressEvent(QKeyEvent *ev)
{
    // F2 prints as the button does; the remaining keys keep the usual behaviour of QDialog.
    if (!AtenderTecla(ev, { { Qt::Key_F2, [this] { Imprimir(); } } }))
        QDialog::keyPressEvent(ev);
}

void MostrarLibroIVASeteo(TClaseLIva clase)
{
    TFrmLibroIVASeteo f;
    // Abrir has already told the user why when it returns false.
    if (!f.Abrir(clase))
        return;
    f.exec();
}
