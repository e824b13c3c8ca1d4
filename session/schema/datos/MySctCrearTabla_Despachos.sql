-- Despachos de aduana
DROP TABLE IF EXISTS `Despachos`;
CREATE TABLE `Despachos` (
  `Id_Despacho` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT UNSIGNED DEFAULT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  `Despacho` CHAR(50) DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CUITEmpresa` VARCHAR(20) DEFAULT NULL,
  `NombreEmpresa` VARCHAR(60) DEFAULT NULL,
  `FOficializacion` DATE DEFAULT '2010-01-01',
  `Via` VARCHAR(20) DEFAULT 'Barco',
  `Id_Origen` SMALLINT DEFAULT NULL,
  `Aduana` VARCHAR(50) DEFAULT NULL,
  `Id_Despachante` BIGINT DEFAULT NULL,
  `CUITDespachante` VARCHAR(20) DEFAULT NULL,
  `Divisa` CHAR(1) DEFAULT 'D',
  `Cotizacion` DECIMAL(20,9) NOT NULL DEFAULT 0.00,
  `CondicionVenta` CHAR(3) DEFAULT 'FOB',
  `Id_Unidad` TINYINT NOT NULL DEFAULT 7,
  `EsPropio` BOOLEAN DEFAULT TRUE,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `Usuario` VARCHAR(20) DEFAULT NULL,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Despacho`),
  KEY `Inx2` (`Despacho`, `Estado`),
  KEY `Inx3` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
