#pragma once
// The additional data of an export voucher: destination, language, incoterms, concept,
// exchange rate and commercial remarks, on the draft's export/import row and header.

#include "foundation/frmdlgbase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TFrmFacturador;

namespace platform {
class Query;
}

class TFrmDatosExportacion : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmDatosExportacion(QWidget *owner = nullptr);

    QComboBox *CmbDestino, *CmbIdioma, *CmbIncoTerms, *CmbConcepto;
    QCheckBox *ChkApe;
    QLineEdit *EdtDetalleIncoTerms, *EdtCotizacion;
    QLabel *LblDivisa;
    QPlainTextEdit *MemoOtrosDatosComerciales, *MemoOtrosDatosGenerales;

protected:
    bool Validar() override;
};

// The export dialog on the screen's draft: the row is created with its defaults (destination
// 225, Spanish, FOB, no shipping permit) when missing. True when accepted, with the row and the
// header's concept and exchange rate stored; cancelled, nothing is stored.
bool PedirDatosExportacion(TFrmFacturador &frm);
bool PedirDatosExportacion();

// The draft's single export/import row (keyed by the draft); `nueva` when it is still to be made.
platform::Query &FilaExpImpBorrador(TFrmFacturador &frm, bool &nueva);
// Opens that row for the dialog's values: appended for the draft when new, else edited.
void AbrirFilaExpImp(TFrmFacturador &frm, platform::Query &fila, bool nueva);
// Stores the row; a refused one is cancelled, so that the draft keeps no half-written row.
void GrabarFilaExpImp(platform::Query &fila);
