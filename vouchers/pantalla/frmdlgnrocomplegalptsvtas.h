#pragma once
// "Número Comprobante": a point of sale of the entity's list and a number proposed from the
// stored vouchers of a type.

#include "foundation/frmdlgbase.h"
#include "foundation/qtwidgetsfwd.h"

class TFrmDlgNroCompLegalPtsVtas : public TFrmDlgBase
{
    Q_OBJECT
public:
    TFrmDlgNroCompLegalPtsVtas(QWidget *owner, quint8 tipoComp, qint32 idPtoVta);

    QComboBox *CmbPtoVta;
    QLineEdit *EdtNro; // 8 characters: digits and capitals
    quint8 TC = 0;
    qint32 IdPV = 0;

    // Proposes the next number of TC for the chosen point of sale.
    void PtoVtaElegido();
    qint32 IdPtoVtaElegido() const;
    QString NroPtoVtaElegido() const;

protected:
    bool Validar() override;
};

// True on OK with the chosen point of sale's id and number and the typed number. idPtoVta 0
// starts on the workstation's default point of sale.
bool PedirNroCompLegalPtoVta(const QString &titulo, bool ptoVtaEditable, quint8 tipoComp,
    qint32 &idPtoVta, QString &nroPtoVta, QString &nro);
