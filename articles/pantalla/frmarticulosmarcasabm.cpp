/*
 * Keeps the list of article brands, or lets the user pick one, on top of the generic list form.
 * Preparar opens the data for the chosen mode, and the overrides supply what is particular to
 * brands: one text field moved between the current row and DBEdtMarca, and the delete question.
 */
#include "articles/pantalla/frmarticulosmarcasabm.h"

#include "articles/pantalla/formsarticulos.h"
#include "articles/pantalla/listaentidad.h"
#include "foundation/controlesform.h"
#include "foundation/disposicionform.h"
#include "foundation/eleccionid.h"
#include "foundation/kzstring.h"
#include "foundation/parametrossql.h"
#include "platform/db/query.h"
#include "session/permisos.h"

#include <QLineEdit>

TFrmArticulosMarcasABM::TFrmArticulosMarcasABM(QWidget *owner)
    : TFrmListaABMColumnas(owner, QStringLiteral("ABM de Marcas de Articulos"),
        { QStringLiteral("Id_Marca"), { { QStringLiteral("Marca"), QStringLiteral("Marca") } } })
{
    setObjectName(QStringLiteral("FrmArticulosMarcasABM"));
    MyQMarcas = CrearListaEditableEntidad(this, "MyQMarcas", QStringLiteral("Articulos_Marcas"));
    Lista = MyQMarcas;
    DBEdtMarca = CrearEdit(Panel, "DBEdtMarca", 80);
    DisponerFilas(Panel, { { "Marca :", DBEdtMarca } });
    resize(420, 420);
}

// The list has to be open before a row can be located. An id of 0 means no brand is preselected.
void TFrmArticulosMarcasABM::Preparar(bool modoABM, qint64 idMarca)
{
    Abrir(modoABM);
    PrepararFormArticulos(this);
    if (idMarca != 0)
        MyQMarcas->locate(QStringLiteral("Id_Marca"), idMarca);
    if (!modoABM)
        setWindowTitle(QStringLiteral("Seleccione Marca"));
}

QWidget *TFrmArticulosMarcasABM::CampoFoco() const
{
    return DBEdtMarca;
}

void TFrmArticulosMarcasABM::MostrarFila()
{
    // While a row is being edited the field is shown even if the list counts as empty, as when the
    // first brand is entered.
    const bool hay = MyQMarcas->isActive() && (!MyQMarcas->isEmpty() || Editando());
    DBEdtMarca->setText(
        hay ? MyQMarcas->fieldByName(QStringLiteral("Marca")).asString() : QString());
}

void TFrmArticulosMarcasABM::LeerControles()
{
    // Outer spaces are removed first, so the capital goes to the first character typed.
    MyQMarcas->fieldByName(QStringLiteral("Marca"))
        .setAsString(PrimeraLetraMayuscula(DBEdtMarca->text().trimmed()));
}

QString TFrmArticulosMarcasABM::PreguntaEliminar()
{
    return QStringLiteral("Seguro de eliminar la marca ")
        + MyQMarcas->fieldByName(QStringLiteral("Marca")).asString() + QStringLiteral("?");
}

TModalResult MostrarMarcas(bool modoABM, qint16 &idMarca)
{
    TDialogoTemporal<TFrmArticulosMarcasABM> f(PropietarioDialogo());
    f->Preparar(modoABM, idMarca);
    return EjecutarEligiendoId(f, idMarca);
}
