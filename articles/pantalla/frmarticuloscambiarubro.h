#pragma once
// "Reasigna Rubros en Productos e Historicos": one article, or every article of a category of
// the current entity, to another category, with its voucher lines.

#include "articles/pantalla/campoherramienta.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmArticulosCambiaRubro : public TFrmHerramienta
{
    Q_OBJECT
public:
    explicit TFrmArticulosCambiaRubro(QWidget *owner = nullptr);

    QTabWidget *Pestanas;
    TCampoArticuloHerramienta *CampoArticulo;
    QLabel *LblRubroActual;
    QComboBox *CmbRubroNuevo;
    QPushButton *BtnRubros;
    QComboBox *CmbRubroViejoTodos, *CmbRubroNuevoTodos;
    // The category the article had when it was looked up.
    int RubroOriginal = -1;

    bool Ejecutar() override;

protected:
    void keyPressEvent(QKeyEvent *ev) override;

private:
    void habilitar();
};

TModalResult MostrarCambiaRubro();
