/*
 * Folds an old article or company into another one that already exists. The constructor builds a
 * pair of search fields for each kind but shows only the tab that Tipo asks for, and every change
 * in a field leads to habilitar, which opens the accept button once both ends are found. Ejecutar
 * then compares the ids, asks for confirmation, passes old and new to FusionarArticulo or
 * FusionarEmpresa and reports the outcome.
 */
#include "articles/pantalla/frmtoolscambiacodigo.h"

#include "foundation/appmsg.h"
#include "foundation/disposicionform.h"
#include "foundation/frmdlgbase.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

TFrmToolsCambiaCodigo::TFrmToolsCambiaCodigo(int tipo, QWidget *owner)
    : TFrmHerramienta(owner, QStringLiteral("Reasigna Código en ABM e Historicos"))
    , Tipo(tipo)
    , MostrarSentencia(ConfirmarSentencia)
{
    setObjectName(QStringLiteral("FrmToolsCambiaCodigo"));
    Pestanas = new QTabWidget(this);
    const auto informar = [this](const QString &t) { LblEstado->setText(t); };
    // Both pages are built for either Tipo, so the four field pointers can be used below without a
    // test. The page that gets no tab still belongs to Pestanas and is deleted with it.
    auto *prod = new QWidget(Pestanas);
    CampoArticuloViejo = new TCampoArticuloHerramienta(prod);
    CampoArticuloNuevo = new TCampoArticuloHerramienta(prod);
    DisponerFilas(prod,
        { { "Viejo Código / Código de Barras", CampoArticuloViejo },
            { "Nuevo Código / Código de Barras", CampoArticuloNuevo } });
    auto *emp = new QWidget(Pestanas);
    CampoEmpresaVieja
        = new TCampoEmpresaHerramienta(emp, QStringLiteral("Seleccione Empresa Origen"));
    CampoEmpresaNueva
        = new TCampoEmpresaHerramienta(emp, QStringLiteral("Seleccione Empresa Destino"));
    DisponerFilas(emp,
        { { "Viejo Código Empresa :", CampoEmpresaVieja },
            { "Nuevo Código Empresa :", CampoEmpresaNueva } });
    // Tipo 0 means articles; any other value is treated as companies, here and in the methods
    // below.
    if (Tipo == 0)
        Pestanas->addTab(prod, QStringLiteral("Producto"));
    else
        Pestanas->addTab(emp, QStringLiteral("Empresa"));
    Cuerpo(Pestanas);
    for (auto *c : { CampoArticuloViejo, CampoArticuloNuevo }) {
        c->Informar = informar;
        connect(c, &TCampoArticuloHerramienta::cambiado, this, &TFrmToolsCambiaCodigo::habilitar);
    }
    for (auto *c : { CampoEmpresaVieja, CampoEmpresaNueva }) {
        c->Informar = informar;
        connect(c, &TCampoEmpresaHerramienta::cambiado, this, &TFrmToolsCambiaCodigo::habilitar);
    }
    resize(640, 200);
}

void TFrmToolsCambiaCodigo::habilitar()
{
    // Only the pair of the visible tab counts; the other pair stays empty and would keep the
    // button disabled.
    BtnAceptar->setEnabled(Tipo == 0
            ? CampoArticuloViejo->Encontrado() && CampoArticuloNuevo->Encontrado()
            : CampoEmpresaVieja->Encontrada() && CampoEmpresaNueva->Encontrada());
}

bool TFrmToolsCambiaCodigo::Ejecutar()
{
    if (Tipo == 0) {
        // The order is old, then new, and must be kept in the call to FusionarArticulo.
        const TRArticulo &v = CampoArticuloViejo->Articulo, &n = CampoArticuloNuevo->Articulo;
        // An article cannot be folded into itself: equal ids cancel at once, without asking the
        // question.
        if (v.IdArticulo == n.IdArticulo
            || !MsjConfirmacion(
                QStringLiteral("Seguro de Realizar el Cambio de Codigo del Producto?."))) {
            MsjInformacion(QStringLiteral("Operación Cancelada"));
            return true;
        }
        // MostrarSentencia goes along so that each statement can be shown before it runs; the
        // company branch has no such step.
        switch (FusionarArticulo(v, n, MostrarSentencia)) {
        case TResultadoHerramienta::Ok:
            // No stock is moved by the fold.
            MsjInformacion(
                QStringLiteral("Se ha realizado el Cambio del Código del Producto y su Historico"));
            break;
        case TResultadoHerramienta::Cancelada:
            MsjInformacion(QStringLiteral("Operación Cancelada"));
            break;
        // No message is given here for an error, nor is success reported.
        case TResultadoHerramienta::Error:
            break;
        }
        return true;
    }
    // Same guard as for articles, but equal ids or a refusal end without a message.
    const TREmpresa &v = CampoEmpresaVieja->Empresa, &n = CampoEmpresaNueva->Empresa;
    if (v.IdEmpresa == n.IdEmpresa
        || !MsjConfirmacion(
            QStringLiteral("Seguro de Realizar el Cambio del Codigo en Empresa y Historicos ?.")))
        return true;
    if (FusionarEmpresa(v, n) == TResultadoHerramienta::Ok)
        MsjInformacion(QStringLiteral("Se ha realizado el Cambio de la Empresa en Comprobantes, "
                                      "Historicos, Cheques y CtaCte."));
    return true;
}

TModalResult MostrarCambiaCodigo(int tipo)
{
    // Declared before the dialog, so it outlives it and stays in force for the whole run.
    TEnterComoTabGuard enter(true);
    TDialogoTemporal<TFrmToolsCambiaCodigo> dlg(tipo, PropietarioDialogo());
    return dlg.Ejecutar();
}
