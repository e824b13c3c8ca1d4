/*
 * Edits a company's percentages per type, for commissions or discounts, with Clase choosing the
 * tables, title and object name. Abrir lists the stored values and fills the type combo; picking a
 * type shows its percentage in the box, and leaving the box stores it at once through
 * SalirPorcentaje. There is thus no pending set of changes to save or undo at the end.
 */
#include "companies/frmempresaporcentajes.h"

#include "companies/combosempresas.h"
#include "foundation/controlesform.h"
#include "foundation/controlnombrado.h"
#include "foundation/mensajes.h"
#include "foundation/parametrossql.h"
#include "foundation/presentacioncampos.h"
#include "platform/datagrid.h"
#include "platform/db/query.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// The title is built from the parameters clase and e because the base class is constructed before
// the members Clase and E.
TFrmEmpresaPorcentajes::TFrmEmpresaPorcentajes(
    QWidget *owner, TPorcentajesEmpresa clase, const TREmpresa &e)
    : TFrmDlgBase(owner,
        (clase == TPorcentajesEmpresa::Comisiones ? QStringLiteral("Comisiones Empresa")
                                                  : QStringLiteral("Descuentos Empresa"))
            + QStringLiteral(" - (") + e.Codigo + QStringLiteral(") - ") + e.Nombre,
        false, QStringLiteral("&Grabar [F2]"))
    , Clase(clase)
    , E(e)
{
    setObjectName(clase == TPorcentajesEmpresa::Comisiones
            ? QStringLiteral("FrmEmpresaComisiones")
            : QStringLiteral("FrmEmpresaDescuentos"));
    BtnCancelar->setText(QStringLiteral("&Salir"));
    MyQEmpresaPorc = CrearConsultaLectura(this, "MyQEmpresaPorc");
    Grilla = CrearControl<platform::DataGrid>(this, "Grilla");
    Grilla->setEditable(false);
    CboTipo = CrearCombo(this, "CboTipo");
    // The pattern below accepts "12,5", "999.99" and also an empty box, so editingFinished fires
    // for an empty one too and SalirPorcentaje reads it as 0.
    EdPorcentaje = CrearEdit(this, "EdPorcentaje", 6);
    // Two decimals at most, as the box shows them.
    EdPorcentaje->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}([.,]\\d{0,2})?")), EdPorcentaje));
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Tipo"), CboTipo);
    f->addRow(QStringLiteral("%"), EdPorcentaje);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(Grilla, 1);
    raiz->addLayout(f);
    raiz->addLayout(FilaBotones());
    connect(CboTipo, &QComboBox::currentIndexChanged, this, &TFrmEmpresaPorcentajes::TipoElegido);
    connect(
        EdPorcentaje, &QLineEdit::editingFinished, this, &TFrmEmpresaPorcentajes::SalirPorcentaje);
    resize(420, 420);
}

// Must run before the dialog is executed. The table names come from Clase and are joined into the
// SQL, since a table can't be a bound parameter; the company id is bound.
void TFrmEmpresaPorcentajes::Abrir()
{
    MyQEmpresaPorc->setSql({ QStringLiteral("SELECT Codigo, Porcentaje, Fecha, Usuario FROM ")
            + TablaPorcentajesEmpresa(Clase) + QStringLiteral(" AS EC"),
        QStringLiteral("WHERE EC.Activo AND"), QStringLiteral("      (EC.Id_Empresa=:IdEmp)"),
        QStringLiteral("ORDER BY EC.Codigo") });
    MyQEmpresaPorc->paramByName(QStringLiteral("IdEmp")).setAsInteger(E.IdEmpresa);
    MyQEmpresaPorc->open();
    MostrarEnGrilla(Grilla, MyQEmpresaPorc,
        { CampoTitulo("Codigo", QStringLiteral("Cod")),
            CampoTitulo("Porcentaje", QStringLiteral("%"), QStringLiteral("#,##0.00")),
            CampoFormato("Fecha", QStringLiteral("dd/mm/yyyy hh:nn")) });
    LlenarCombo(CboTipo,
        { QStringLiteral("SELECT Tipo, Nombre FROM ") + TablaTiposPorcentaje(Clase),
            QStringLiteral("WHERE NOT (Tipo = '-')"), QStringLiteral("ORDER BY Tipo") });
    // Starts on the type of the first listed percentage, if the company has one.
    if (!MyQEmpresaPorc->isEmpty())
        ElegirEnCombo(CboTipo, MyQEmpresaPorc->fieldByName(QStringLiteral("Codigo")).asString());
    // Called directly because the combo signals only a change of index, and the box must be filled
    // even when the selection stays the same.
    TipoElegido();
}

void TFrmEmpresaPorcentajes::TipoElegido()
{
    const QString tipo = CboTipo->currentData().toString();
    // With no type selected the percentage is zero. The test also protects at(0), which needs a
    // non-empty string.
    const TImporte p
        = tipo.isEmpty() ? TImporte() : PorcentajeEmpresa(Clase, E.IdEmpresa, tipo.at(0));
    // Halves round away from zero, so 12.345 shows as "12,35". Setting the text from code doesn't
    // emit editingFinished, so showing a value never stores it.
    EdPorcentaje->setText(p.toString(2, TModoRedondeo::MitadAlejandoseDeCero).replace(u'.', u','));
}

// Stores the typed percentage for the selected type. Moving from the box to the combo triggers
// this on loss of focus, while the old type is still selected.
void TFrmEmpresaPorcentajes::SalirPorcentaje()
{
    const QString tipo = CboTipo->currentData().toString();
    if (tipo.isEmpty())
        return;
    const QString texto = EdPorcentaje->text().trimmed();
    const auto p = TImporte::ParseUsuario(texto.isEmpty() ? QStringLiteral("0") : texto);
    if (!p) {
        MsjError(QStringLiteral("El porcentaje no es válido."));
        return;
    }
    if (FijarPorcentajeEmpresa(Clase, E, tipo.at(0), *p))
        MyQEmpresaPorc->refresh();
}

bool TFrmEmpresaPorcentajes::Validar()
{
    // Accepting by keyboard may leave the focus in the box without editingFinished, so the typed
    // value is stored here.
    SalirPorcentaje();
    return true;
}

namespace {

// F needs a constructor taking owner and company, and an Abrir method. A company with id 0 opens
// no dialog.
template <class F> void mostrar(const TREmpresa &e)
{
    if (e.IdEmpresa == 0)
        return;
    TDialogoTemporal<F> f(PropietarioDialogo(), e);
    f->Abrir();
    f.Ejecutar();
}

} // namespace

void MostrarComisionesEmpresa(const TREmpresa &e)
{
    mostrar<TFrmEmpresaComisiones>(e);
}

void MostrarDescuentosEmpresa(const TREmpresa &e)
{
    mostrar<TFrmEmpresaDescuentos>(e);
}
