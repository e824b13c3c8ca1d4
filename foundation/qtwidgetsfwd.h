#pragma once
// The Qt widget classes that form headers keep pointers to, declared once: a header that only
// stores such pointers includes this instead of listing its own declarations.

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QDoubleSpinBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QWidget;
