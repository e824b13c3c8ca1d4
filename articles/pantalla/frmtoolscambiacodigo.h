#pragma once
// "Reasigna Código en ABM e Historicos": one article folded into another existing article (tab
// "Producto"), or one company into another existing company (tab "Empresa").

#include "articles/herramientasarticulos.h"
#include "articles/pantalla/campoherramienta.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmToolsCambiaCodigo : public TFrmHerramienta
{
    Q_OBJECT
public:
    // kind 0: articles; 1: companies (only that tab is shown).
    explicit TFrmToolsCambiaCodigo(int tipo, QWidget *owner = nullptr);

    int Tipo;
    QTabWidget *Pestanas;
    TCampoArticuloHerramienta *CampoArticuloViejo, *CampoArticuloNuevo;
    TCampoEmpresaHerramienta *CampoEmpresaVieja, *CampoEmpresaNueva;
    // Shows each article statement before it runs (the statement box by default).
    TMostrarSentencia MostrarSentencia;

    bool Ejecutar() override;

private:
    void habilitar();
};

TModalResult MostrarCambiaCodigo(int tipo);
