#pragma once
// The agency's password for the transport codes, asked once when the workstation has none and
// stored scrambled in the ini file, which is then left readable by its owner only.

#include "foundation/frmdlgbase.h"

class QLineEdit;

class TFrmClaveARBACOT : public TFrmDlgBase
{
    Q_OBJECT
public:
    explicit TFrmClaveARBACOT(QWidget *owner);

    QLineEdit *EdClave;

protected:
    bool Validar() override;
};

// True when the workstation has the password (already, or typed now and stored).
bool AsegurarClaveARBACOT();
