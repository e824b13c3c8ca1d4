/*
 * Edits the entity's own codes for document types, VAT conditions and voucher types. One grid
 * dialog serves the three tables: the definition returned by DefCodigosLIVA supplies the caption,
 * temporary table, key and column titles. Abrir puts the rows in a temporary copy and the grid
 * edits that copy; answering Yes in Salir hands it to GuardarCodigosLIVA. A small menu dialog
 * leads to the three screens, which are opened through MostrarCodigos.
 */
#include "taxbooks/pantalla/frmlibroivacampospersonalizados.h"

#include "articles/pantalla/formsarticulos.h"
#include "foundation/appmsg.h"
#include "foundation/clicsbotones.h"
#include "foundation/dtmod.h"
#include "foundation/dtmodfiltro.h"
#include "foundation/frmdlgbase.h"
#include "foundation/parametrossql.h"
#include "platform/datagrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <optional>

TFrmLibroIVACodigosCustom::TFrmLibroIVACodigosCustom(TCodigosLIVA tabla, QWidget *owner)
    : QDialog(owner)
    , Tabla(tabla)
{
    const TDefCodigosLIVA &d = DefCodigosLIVA(tabla);
    setObjectName(QStringLiteral("FrmLibroIVACodigosCustom"));
    setWindowTitle(QString::fromLatin1(d.Caption));
    setModal(true);
    MyQTmp = CrearConsultaDtMod(this, "MyQTmp");
    DBGrid = CrearGrillaDatos(this, "DBGrid");
    DBGrid->setEditable(true);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BtnSalir);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(DBGrid, 1);
    raiz->addLayout(botones);
    connect(BtnSalir, &QPushButton::clicked, this, [this] { Salir(); });
    // Salir decides whether to ask by this flag alone; old and new values are not compared.
    connect(MyQTmp, &platform::Dataset::fieldChanged, this, [this] { Modifico = true; });
    resize(460, 420);
}

void TFrmLibroIVACodigosCustom::Abrir()
{
    const TDefCodigosLIVA &d = DefCodigosLIVA(Tabla);
    const qint64 entidad = GetIdEntidad();
    // The order matters: the entity's rows are filled in before they are copied, and the copy must
    // exist before the SELECT below opens it.
    LlenarCodigosLIVA(Tabla, entidad);
    EjecutarScriptSQL(ScriptCopiaCodigosLIVA(Tabla, entidad), false, 0);
    MyQTmp->close();
    MyQTmp->setSql({ QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                         .arg(QString::fromLatin1(d.Tmp), QString::fromLatin1(d.Sistema)) });
    // Edits in the grid go to the temporary table, where the key column identifies the row.
    MyQTmp->setUpdatingTable(QString::fromLatin1(d.Tmp));
    MyQTmp->setKeyFields(QString::fromLatin1(d.Clave));
    MyQTmp->open();
    MostrarColumnas(DBGrid, MyQTmp,
        { { QString::fromLatin1(d.Nombre), QString::fromLatin1(d.TituloNombre) },
            { QString::fromLatin1(d.Propio), QString::fromLatin1(d.TituloPropio) } },
        QString::fromLatin1(d.Propio));
    // The name is shown for reference, which leaves the own code as the column to edit.
    MyQTmp->fieldByName(QString::fromLatin1(d.Nombre)).setReadOnly(true);
    // Cleared last, so that nothing done while opening counts as a change by the user.
    Modifico = false;
}

void TFrmLibroIVACodigosCustom::Salir()
{
    if (!Modifico) {
        reject();
        return;
    }
    // Settles a row still being edited before the question, since saving works from the temporary
    // table and not from the grid.
    MyQTmp->checkBrowseMode();
    switch (PreguntaGuardarAlCerrar(
        windowTitle(), QStringLiteral("Desea guardar los cambios realizados?"))) {
    case QMessageBox::Yes:
        // When saving fails the dialog stays open, so the user can try again or leave without
        // saving.
        if (GuardarCodigosLIVA(Tabla))
            accept();
        else
            MsjError(QStringLiteral("No se pudieron guardar los cambios."));
        break;
    case QMessageBox::No:
        reject();
        break;
    // Any other answer goes back to the grid with the changes still pending.
    default:
        break;
    }
}

TFrmLibroIVACustomFieldsPpal::TFrmLibroIVACustomFieldsPpal(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("FrmLibroIVACustomFieldsPpal"));
    setWindowTitle(QStringLiteral("Libro de IVA - Campos Personalizados"));
    setModal(true);
    BtnTipoDoc = new QPushButton(QStringLiteral("Tipo de Documento"), this);
    BtnCondIVA = new QPushButton(QStringLiteral("Condicion de IVA"), this);
    BtnTipoComp = new QPushButton(QStringLiteral("Tipo de Comprobante"), this);
    BtnSalir = new QPushButton(QStringLiteral("&Salir"), this);
    auto *raiz = new QVBoxLayout(this);
    for (QPushButton *b : { BtnTipoDoc, BtnCondIVA, BtnTipoComp, BtnSalir })
        raiz->addWidget(b);
    ConectarClics(this,
        { { BtnTipoDoc, [] { MostrarLibroIvaTiposDocCustom(); } },
            { BtnCondIVA, [] { MostrarLibroIvaCodCondIVACustom(); } },
            { BtnTipoComp, [] { MostrarLibroIVATiposCustom(); } },
            { BtnSalir, &QDialog::reject } });
}

namespace {

void MostrarCodigos(TCodigosLIVA tabla, bool sinEnterComoTab)
{
    // Declared before the dialog so that it is destroyed after it, which keeps the Enter setting
    // in force for the dialog's whole life. The optional stays empty when the setting is not to be
    // touched.
    std::optional<TEnterComoTabGuard> enter;
    if (sinEnterComoTab)
        enter.emplace(false);
    TDialogoTemporal<TFrmLibroIVACodigosCustom> dlg(tabla, PropietarioDialogo());
    // The skin comes from the current entity's row, so it is applied just when that table is open
    // and not empty.
    if (DtMod && DtMod->MyTEntidades->isActive() && !DtMod->MyTEntidades->isEmpty())
        AplicarSkinFormulario(
            dlg.get(), DtMod->MyTEntidades->fieldByName(QStringLiteral("Skin")).asString());
    dlg->Abrir();
    dlg.Ejecutar();
}

} // namespace

void MostrarLibroIVACamposPersonalizados()
{
    TDialogoTemporal<TFrmLibroIVACustomFieldsPpal> dlg(PropietarioDialogo());
    dlg.Ejecutar();
}

void MostrarLibroIVATiposCustom()
{
    MostrarCodigos(TCodigosLIVA::Comprobantes, true);
}

void MostrarLibroIvaCodCondIVACustom()
{
    MostrarCodigos(TCodigosLIVA::CondicionesIVA, true);
}

void MostrarLibroIvaTiposDocCustom()
{
    MostrarCodigos(TCodigosLIVA::TiposDocumento, false);
}
