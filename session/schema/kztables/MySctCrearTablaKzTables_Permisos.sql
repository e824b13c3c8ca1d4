-- Permisos numerados. Id_Perfil es el perfil más bajo que recibe el permiso por defecto
-- (127: todos los perfiles).
DROP TABLE IF EXISTS Permisos;
CREATE TABLE Permisos (
    Id_Permiso INT NOT NULL,
    Id_Perfil TINYINT UNSIGNED NOT NULL DEFAULT 127,
    Descripcion VARCHAR(100) NULL DEFAULT NULL,
    Estado TINYINT UNSIGNED NOT NULL DEFAULT 20,
    UNIQUE KEY UK_Id_Permiso (Id_Permiso)
) ENGINE=InnoDB CHARACTER SET latin1 COLLATE latin1_spanish_ci;

INSERT INTO Permisos (Id_Permiso, Descripcion, Id_Perfil, Estado) VALUES
(1, 'Cambiar Stock', 127, 20),
(2, 'Cambiar Estado Comprobantes', 127, 20),
(3, 'Cambiar Vendedor Comprobantes', 127, 20),
(4, 'Cambiar Saldo Comprobantes', 127, 20),
(5, 'Editar Todas las Empresas', 127, 20),
(6, 'Ver Estado de Comprobantes', 127, 20),
(7, 'Realizar Descuento Item Factura', 127, 20),
(8, 'Realizar Descuento en Total Factura', 127, 20),
(9, 'Borra Empresa (F04) en Datos', 127, 20),
(10, 'Borra Artículo (F07) en Datos', 127, 20),
(11, 'Factura por Debajo del Costo', 127, 20),
(12, 'Borrar Comprobantes', 127, 20),
(13, 'Alta de Empresa', 127, 20),
(14, 'Modificar Empresa', 127, 20),
(15, 'Alta de Artículo', 127, 20),
(16, 'Modificar Artículo', 127, 20),
(17, 'Permite ver Costos', 40, 20),
(18, 'Modificar Precios Artículo', 127, 20),
(19, 'Modificar Parciales de Pedidos', 40, 20),
(20, 'Modificar Descripcion al Facturar', 127, 20),
(21, 'Modificar Precios al Facturar', 127, 20),
(22, 'Limite Máximo al Facturar', 127, 20),
(23, 'Limite Mínimo al Facturar', 127, 20),
(24, 'Administrar Usuarios', 1, 20),
(25, 'Filtrar por Rubros de Artículos Permitidos', 127, 20),
(26, 'Asignar Vendedor a Empresa', 127, 20),
(27, 'Modificar Comisión Vendedor', 127, 20),
(28, 'Facturar sin Stock', 127, 20),
(29, 'Anular Comprobante', 127, 20);
