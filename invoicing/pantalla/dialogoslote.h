#pragma once
// The lot and batch of a line, each with its expiry month.

#include "foundation/frmdlgbase.h"
#include "foundation/kzfechas.h"

#include <QString>

class QDateEdit;
class QLineEdit;

class TFrmLotePartida : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmLotePartida(QWidget *owner = nullptr);

    QLineEdit *EdtLote;
    QDateEdit *DtpVtoLote;
    QLineEdit *EdtPartida;
    QDateEdit *DtpVtoPartida;

protected:
    bool Validar() override;
};

// The lot dialog: true when accepted (at least a lot or a batch); the out values change only
// then. A non-empty text or a non-zero date given by the caller replaces the defaults (empty,
// the same day of next month). An empty `titulo` keeps the dialog's own caption.
bool PedirLotePartida(const QString &titulo, QString &lote, TDateTime &vtoLote, QString &partida,
    TDateTime &vtoPartida);
