#pragma once
// "Modulo de Exportacion de datos para PrestaShop": previews the articles, writes the shop's
// stock-and-price file, uploads it by FTP and opens the shop's import address.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"
#include "platform/datagridfwd.h"

class TFrmPrestaShopExport : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmPrestaShopExport(QWidget *owner = nullptr);

    platform::Query *MyQArts;
    platform::DataGrid *DBGrdArts;
    QWidget *PnlArticulos, *PnlGeneral;
    QLabel *LblEstado;
    QPushButton *BtnPrevisualizar, *BtnActualizar, *BtnConfigurarFtp, *BtnSalir;

    void Previsualizar();
    void Actualizar();
    void ConfigurarFtp();
};

void MostrarPrestaShopExport();
