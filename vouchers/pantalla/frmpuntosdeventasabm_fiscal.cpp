// The "Datos Fiscales" tab of the points-of-sale screen: the fiscal-printer row of the class-2
// point of sale chosen in its list, and the printer's tools.

#include "vouchers/pantalla/frmpuntosdeventasabm.h"

#include "foundation/controlesentabla.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/importe.h"
#include "foundation/lecturadtmod.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "vouchers/datospuntosdeventa.h"
#include "vouchers/herramientasfiscales.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kColumnasFiscales
    = QStringLiteral("Marca, Puerto, ImporteMaxComp, DifCalculoFiscal, TiempoDeEspera, "
                     "LargoDescripcionMax, IdImpFiscal");

} // namespace

// Builds the tab in three blocks, printer data, tools and printed lines, and connects them. No
// data is loaded here: LlenarFiscales does that once the three tabs exist. Switching the point of
// sale stores the figures of the previous one before the next is shown.
void TFrmPuntosDeVentasABM::CrearTabFiscal(QWidget *tab)
{
    auto *v = new QVBoxLayout(tab);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Puntos de Ventas Fiscales :"), tab));
    CmbPtoVtaFiscal = CrearControl<QComboBox>(tab, "CmbPtoVtaFiscal");
    fila->addWidget(CmbPtoVtaFiscal, 1);
    v->addLayout(fila);

    auto *datos = new QGroupBox(tab);
    auto *g = new QGridLayout(datos);
    CmbMarca = CrearControl<QComboBox>(datos, "CmbMarca");
    CmbMarca->addItems({ QStringLiteral("Hasar"), QStringLiteral("Epson") });
    CmbModelo = CrearControl<QComboBox>(datos, "CmbModelo");
    SpnPuerto = CrearControl<QSpinBox>(datos, "SpnPuerto");
    // A spin box brings a value outside its range to the nearest limit, so a stored port of 0 is
    // shown as COM1, and GuardarFiscal then writes 1.
    SpnPuerto->setRange(1, 32);
    SpnPuerto->setPrefix(QStringLiteral("COM"));
    EdtImporteMax = CrearEdit(datos, "EdtImporteMax", 20);
    EdtDifCalculo = CrearEdit(datos, "EdtDifCalculo", 20);
    SpnTiempoEspera = CrearControl<QSpinBox>(datos, "SpnTiempoEspera");
    SpnTiempoEspera->setRange(0, 10);
    // Qt shows this text in place of the minimum, so 0 appears as a blank.
    SpnTiempoEspera->setSpecialValueText(QStringLiteral(" "));
    SpnLargoDescripcion = CrearControl<QSpinBox>(datos, "SpnLargoDescripcion");
    // The same limits apply to stored lengths: 100 is shown as 80 and 10 as 40.
    SpnLargoDescripcion->setRange(40, 80);
    auto *marcaModelo = new QHBoxLayout;
    marcaModelo->addWidget(CmbMarca);
    marcaModelo->addWidget(CmbModelo, 1);
    g->addWidget(new QLabel(QStringLiteral("Marca / Modelo"), datos), 0, 0);
    g->addLayout(marcaModelo, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Puerto COM"), datos), 1, 0);
    g->addWidget(SpnPuerto, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Importe máximo"), datos), 1, 2);
    g->addWidget(EdtImporteMax, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Dif. Cálculo"), datos), 2, 0);
    g->addWidget(EdtDifCalculo, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Tiempo de espera :"), datos), 2, 2);
    g->addWidget(SpnTiempoEspera, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Largo Descripcion Máx"), datos), 3, 0);
    g->addWidget(SpnLargoDescripcion, 3, 1);
    // The first text of each pair is the column name. MostrarFiscal reads the column by it and
    // GuardarFiscal joins it into the UPDATE as it stands, so it must be an existing column and
    // stay a literal of the program, never user input.
    const std::pair<const char *, const char *> checks[] = {
        { "UsaCierreX", "Usar Impr.Fiscal en Muestra Caja" },
        { "UsaCierreZ", "Usar Impr.Fiscal en Cerrar Caja" },
        { "MuestraEstadoAlArraque", "Muestra Estado al Arraque" },
        { "AbreCajon1alFacturar", "Abre el cajón 1 al Facturar" },
        { "AbreCajon2alFacturar", "Abre el cajón 2 al Facturar" },
        { "ControlaEstadosPri", "Controla Estados Primarios" },
        { "ControlaEstadosSec", "Controla Estados Secundarios" },
        { "UsaRemito", "Utiliza Remito" },
        { "UsaHojasSueltas", "Usa Hojas Sueltas" },
    };
    int i = 0;
    for (const auto &[columna, titulo] : checks) {
        auto *c = new QCheckBox(QString::fromUtf8(titulo), datos);
        c->setObjectName(QStringLiteral("Chk") + QLatin1String(columna));
        // Two boxes per row below the four rows of figures, each two columns wide: i = 5 goes to
        // row 6, column 2, and i = 8 to row 8, column 0.
        g->addWidget(c, 4 + i / 2, (i % 2) * 2, 1, 2);
        ChecksFiscales.append({ c, QLatin1String(columna) });
        ++i;
    }
    v->addWidget(datos);

    auto *herramientas = new QGroupBox(QStringLiteral("Herramientas"), tab);
    auto *h = new QGridLayout(herramientas);
    const QList<QPushButton *> botones = CrearBotones(herramientas,
        { { BtnVerEstado, "BtnVerEstado", QStringLiteral("Ver Estado") },
            { BtnFechaHora, "BtnFechaHora", QStringLiteral("Establecer Fecha-Hora") },
            { BtnVerificaFecha, "BtnVerificaFecha", QStringLiteral("Verifica Fecha y Hora") },
            { BtnCancelacion, "BtnCancelacion", QStringLiteral("Cancelación General") },
            { BtnCierreZ, "BtnCierreZ", QStringLiteral("Cierre-Z") },
            { BtnCierreX, "BtnCierreX", QStringLiteral("Cierre-X") },
            { BtnReImpresion, "BtnReImpresion",
                QStringLiteral("Establecer ReImpresion por corte") },
            { BtnImporteMax, "BtnImporteMax", QStringLiteral("Establecer Importe Max.") } });
    // Three buttons per row: the eighth, k = 7, lands in row 2, column 1.
    for (int k = 0; k < botones.size(); ++k)
        h->addWidget(botones[k], k / 3, k % 3);
    v->addWidget(herramientas);

    auto *lineas = CrearControl<QTabWidget>(tab, "PageLineasFiscales");
    // Builds one page of printed lines and hands its controls back through the reference
    // parameters. The prefix names them: "Pie" gives Pie1 to Pie4, BtnLeerPie and BtnGuardarPie.
    // It captures by reference, which holds because it is called just below and never stored.
    auto paginaLineas = [&](const QString &titulo, int cantidad, QList<QLineEdit *> &edits,
                            QPushButton *&leer, QPushButton *&guardar, const char *prefijo) {
        auto *pagina = new QWidget;
        auto *gl = new QGridLayout(pagina);
        for (int k = 0; k < cantidad; ++k) {
            QLineEdit *e = CrearEdit(
                pagina, (QByteArray(prefijo) + QByteArray::number(k + 1)).constData(), 40);
            gl->addWidget(e, k, 0);
            edits.append(e);
        }
        leer = CrearBoton(
            pagina, (QByteArray("BtnLeer") + prefijo).constData(), QStringLiteral("&Leer"));
        guardar = CrearBoton(
            pagina, (QByteArray("BtnGuardar") + prefijo).constData(), QStringLiteral("&Guardar"));
        // Push buttons inside a QDialog are auto-default in Qt, so Enter could press one of them
        // while the user types a line; this turns that off for both.
        leer->setAutoDefault(false);
        guardar->setAutoDefault(false);
        gl->addWidget(leer, 0, 1);
        gl->addWidget(guardar, 1, 1);
        lineas->addTab(pagina, titulo);
    };
    paginaLineas(QStringLiteral("Encabezado"), 5, EdtEncabezado, BtnLeerEncabezado,
        BtnGuardarEncabezado, "Encabezado");
    paginaLineas(QStringLiteral("Pie"), 4, EdtPie, BtnLeerPie, BtnGuardarPie, "Pie");
    v->addWidget(lineas);
    v->addStretch(1);

    // Reads the list when a button is clicked, not when the tab is built, so the tools act on the
    // point of sale shown at that moment. With nothing selected the id is 0. The connections copy
    // this lambda, as the local one ends with the method.
    auto idFiscal = [this] { return qint32(CmbPtoVtaFiscal->currentData().toInt()); };
    connect(BtnVerEstado, &QPushButton::clicked, this, [idFiscal] { VerEstadoFiscal(idFiscal()); });
    connect(BtnFechaHora, &QPushButton::clicked, this,
        [idFiscal] { EstablecerFechaHoraFiscal(idFiscal()); });
    connect(BtnCierreZ, &QPushButton::clicked, this, [idFiscal] { RealizarCierreZ(idFiscal()); });
    connect(BtnCierreX, &QPushButton::clicked, this, [idFiscal] { RealizarCierreX(idFiscal()); });
    connect(BtnCancelacion, &QPushButton::clicked, this,
        [idFiscal] { CancelarDocumentoFiscal(idFiscal()); });
    connect(BtnVerificaFecha, &QPushButton::clicked, this,
        [idFiscal] { VerificarFechaHoraFiscal(idFiscal()); });
    connect(BtnReImpresion, &QPushButton::clicked, this,
        [idFiscal] { EstablecerReImpresionPorCorte(idFiscal()); });
    connect(BtnImporteMax, &QPushButton::clicked, this,
        [idFiscal] { EstablecerImporteMaximoFiscal(idFiscal()); });
    // Asks the printer for consecutive line numbers starting at primera: five header edits from 1
    // give 1 to 5, four footer edits from 11 give 11 to 14. If the reading fails the edits keep
    // their text; if fewer texts come back than edits, value(k) gives an empty string for the
    // rest.
    auto leer = [this, idFiscal](const QList<QLineEdit *> &edits, int primera) {
        QList<int> numeros;
        for (int k = 0; k < edits.size(); ++k)
            numeros << primera + k;
        QStringList textos;
        if (LeerLineasFiscales(idFiscal(), numeros, textos))
            for (int k = 0; k < edits.size(); ++k)
                edits[k]->setText(textos.value(k));
    };
    // Sends two parallel lists, the text at position k belonging to the number at position k.
    // Blank edits are included, so each line of the page is sent and not just the ones that were
    // changed.
    auto guardar = [this, idFiscal](const QList<QLineEdit *> &edits, int primera) {
        QList<int> numeros;
        QStringList textos;
        for (int k = 0; k < edits.size(); ++k) {
            numeros << primera + k;
            textos << edits[k]->text();
        }
        GuardarLineasFiscales(idFiscal(), numeros, textos);
    };
    connect(
        BtnLeerEncabezado, &QPushButton::clicked, this, [this, leer] { leer(EdtEncabezado, 1); });
    connect(BtnGuardarEncabezado, &QPushButton::clicked, this,
        [this, guardar] { guardar(EdtEncabezado, 1); });
    connect(BtnLeerPie, &QPushButton::clicked, this, [this, leer] { leer(EdtPie, 11); });
    connect(BtnGuardarPie, &QPushButton::clicked, this, [this, guardar] { guardar(EdtPie, 11); });
    // When the signal arrives the list already shows the new choice, but m_idFiscal still holds
    // the previous point of sale. GuardarFiscal therefore stores the figures under their own id,
    // and MostrarFiscal moves m_idFiscal on afterwards; swapping the two calls would lose the
    // edited figures.
    connect(CmbPtoVtaFiscal, &QComboBox::activated, this, [this] {
        if (!GuardarFiscal()) {
            // The figures stay on screen, on the point of sale they belong to.
            CmbPtoVtaFiscal->setCurrentIndex(CmbPtoVtaFiscal->findData(m_idFiscal));
            return;
        }
        MostrarFiscal();
    });
    // No model is preselected after a change of brand: the empty id makes LlenarModelos search by
    // model code, and -1 is passed as a code meant to match none.
    connect(CmbMarca, &QComboBox::activated, this,
        [this] { LlenarModelos(CmbMarca->currentText(), {}, -1); });
}

// Rebuilds the list after the points of sale are loaded or changed, and shows the first fiscal
// one. setCurrentIndex does not emit activated, so MostrarFiscal is called by hand, also with an
// empty list, where it disables the printer data and the tools.
void TFrmPuntosDeVentasABM::LlenarFiscales()
{
    CmbPtoVtaFiscal->clear();
    for (const TRPuntoDeVenta &pv : PuntosDeVentaEntidad(IdEnt))
        if (pv.IdPtoVtaClase == ClasePtoVtaFiscal)
            CmbPtoVtaFiscal->addItem(
                pv.NroPtoVta + QStringLiteral(" - ") + pv.Descripcion, pv.IdPtoVta);
    CmbPtoVtaFiscal->setCurrentIndex(CmbPtoVtaFiscal->count() > 0 ? 0 : -1);
    MostrarFiscal();
}

// Fills the list with the active catalogue models of the brand and tries to select one. Each item
// carries a pair, the catalogue id as text at 0 and the model code as a number at 1, which
// GuardarFiscal writes back in that same order.
void TFrmPuntosDeVentasABM::LlenarModelos(
    const QString &marca, const QString &idElegido, int modelo)
{
    CmbModelo->clear();
    auto q = ConsultaDtMod({ QStringLiteral("SELECT Id_ImpFiscal, Modelo, Id_Modelo"),
        QStringLiteral("FROM kztables.ImpresorasFiscales"),
        QStringLiteral("WHERE (Activa <> 0)AND(Marca = :marca)"),
        QStringLiteral("ORDER BY Id_ImpFiscal") });
    q->paramByName(QStringLiteral("marca")).setAsString(marca);
    q->open();
    for (q->first(); !q->eof(); q->next())
        CmbModelo->addItem(q->field(1).asString(),
            QVariantList { q->field(0).asString(), q->field(2).asInteger() });
    // Adding the first item to an empty combo box selects it, so the selection is removed;
    // otherwise a model without a match would appear as the first of the brand and be stored as
    // such.
    CmbModelo->setCurrentIndex(-1);
    // The chosen catalogue row; without one, the row of the driver's model code.
    for (int i = 0; i < CmbModelo->count(); ++i) {
        const QVariantList dato = CmbModelo->itemData(i).toList();
        // With an id, the id alone decides, even if no item has it; the model code counts just
        // when the id is empty. For an empty id and code 5 the item whose second value is 5 is
        // selected. The loop does not stop at a match, so the last one wins.
        if (idElegido.isEmpty() ? dato.value(1).toInt() == modelo
                                : dato.value(0).toString() == idElegido)
            CmbModelo->setCurrentIndex(i);
    }
}

// Loads the fiscal row of the selected point of sale into the controls and records its id in
// m_idFiscal, which GuardarFiscal later uses as its target. With no selection the id is 0 and the
// method ends after disabling the groups.
void TFrmPuntosDeVentasABM::MostrarFiscal()
{
    m_idFiscal = qint32(CmbPtoVtaFiscal->currentData().toInt());
    // The short circuit keeps the call from running with id 0. The fields further down are read
    // straight from the query, counting on this having returned true.
    const bool hay = m_idFiscal != 0 && AsegurarDatosFiscalesPtoVta(m_idFiscal);
    // Reaches the printer data and the tools through their common parent, so a group box added to
    // this tab is enabled and disabled along with them.
    for (QWidget *w : CmbPtoVtaFiscal->parentWidget()->findChildren<QGroupBox *>())
        w->setEnabled(hay);
    if (!hay)
        return;
    auto q = LeerDtMod(
        { QStringLiteral("SELECT *"), QStringLiteral("FROM PuntosDeVentasDatosFiscales"),
            QStringLiteral("WHERE (Id_PtoVta = :id)AND(Estado = 20)"), QStringLiteral("LIMIT 1") },
        QStringLiteral("id"), m_idFiscal);
    const QString marca = q->fieldByName(QStringLiteral("Marca")).asString();
    // A stored brand that is not in the list falls back to index 0. The models are then loaded for
    // the text shown in the list rather than for the stored one, so both controls agree.
    CmbMarca->setCurrentIndex(qMax(0, CmbMarca->findText(marca)));
    LlenarModelos(CmbMarca->currentText(), q->fieldByName(QStringLiteral("IdImpFiscal")).asString(),
        int(q->fieldByName(QStringLiteral("Modelo")).asInteger()));
    SpnPuerto->setValue(int(q->fieldByName(QStringLiteral("Puerto")).asInteger()));
    EdtImporteMax->setText(
        ImporteCampo(q->fieldByName(QStringLiteral("ImporteMaxComp"))).toStringSistema(2));
    EdtDifCalculo->setText(
        ImporteCampo(q->fieldByName(QStringLiteral("DifCalculoFiscal"))).toStringSistema(2));
    SpnTiempoEspera->setValue(int(q->fieldByName(QStringLiteral("TiempoDeEspera")).asInteger()));
    SpnLargoDescripcion->setValue(
        int(q->fieldByName(QStringLiteral("LargoDescripcionMax")).asInteger()));
    for (const auto &[check, columna] : ChecksFiscales)
        check->setChecked(q->fieldByName(columna).asInteger() != 0);
}

// Writes the controls to the fiscal row of m_idFiscal and returns false if a figure is invalid or
// the update fails. Without a fiscal point of sale it returns true, so that Validar can go on for
// an entity that has none.
bool TFrmPuntosDeVentasABM::GuardarFiscal()
{
    if (m_idFiscal == 0)
        return true;
    // Both amounts are parsed before anything is written, so an invalid one leaves the stored row
    // as it was.
    const std::optional<TImporte> maximo = TImporte::ParseUsuario(EdtImporteMax->text());
    const std::optional<TImporte> dif = TImporte::ParseUsuario(EdtDifCalculo->text());
    if (!maximo || !dif) {
        // If the maximum was parsed, the fault lies in the difference, otherwise in the maximum;
        // with both invalid the maximum is reported first. The focus below follows the same
        // choice.
        MsjError(QStringLiteral("Importe inválido en los datos fiscales: ")
            + (maximo ? EdtDifCalculo : EdtImporteMax)->text());
        // Validar can call this while another tab is in front, so the fiscal tab is brought
        // forward before the focus goes to the field.
        PageControl->setCurrentIndex(2);
        (maximo ? EdtDifCalculo : EdtImporteMax)->setFocus();
        return false;
    }
    QStringList sets { QStringLiteral("Marca = :marca"), QStringLiteral("Puerto = :puerto"),
        QStringLiteral("ImporteMaxComp = :maximo"), QStringLiteral("DifCalculoFiscal = :dif"),
        QStringLiteral("TiempoDeEspera = :espera"),
        QStringLiteral("LargoDescripcionMax = :largo") };
    // The check boxes enter the statement as literal TRUE or FALSE and need no parameters; the
    // other values are bound below.
    for (const auto &[check, columna] : ChecksFiscales)
        sets << columna + QStringLiteral(" = ")
                + (check->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    const QVariantList modelo = CmbModelo->currentData().toList();
    // With no model selected both columns stay out of the statement and keep their stored values,
    // for instance when the stored model is no longer active in the catalogue and so was not
    // listed.
    if (!modelo.isEmpty())
        sets << QStringLiteral("IdImpFiscal = :idImp") << QStringLiteral("Modelo = :modelo");
    return EjecutarDtMod(
        { QStringLiteral("UPDATE PuntosDeVentasDatosFiscales"),
            QStringLiteral("SET ") + sets.join(QStringLiteral(", ")),
            QStringLiteral("WHERE (Id_PtoVta = :id)AND(Estado = 20)") },
        [&](platform::Query &q) {
            q.paramByName(QStringLiteral("marca")).setAsString(CmbMarca->currentText());
            q.paramByName(QStringLiteral("puerto")).setAsInteger(SpnPuerto->value());
            ImporteParam(q.paramByName(QStringLiteral("maximo")), *maximo);
            ImporteParam(q.paramByName(QStringLiteral("dif")), *dif);
            EnteroParam(q.paramByName(QStringLiteral("espera")), SpnTiempoEspera->value());
            q.paramByName(QStringLiteral("largo")).setAsInteger(SpnLargoDescripcion->value());
            // The same condition as for the SET list: these two parameters exist in the statement
            // just when a model is selected.
            if (!modelo.isEmpty()) {
                q.paramByName(QStringLiteral("idImp")).setAsString(modelo.value(0).toString());
                q.paramByName(QStringLiteral("modelo")).setAsInteger(modelo.value(1).toInt());
            }
            // The recorded id and not the one in the list, which already shows the next point of
            // sale when the user is switching.
            q.paramByName(QStringLiteral("id")).setAsInteger(m_idFiscal);
        },
        QStringLiteral("No se pudo grabar los datos fiscales"));
}
