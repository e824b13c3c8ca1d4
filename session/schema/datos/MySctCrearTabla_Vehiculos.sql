-- Unidades serializadas (vehículos) y los comprobantes que las movieron
DROP TABLE IF EXISTS `Vehiculos`;
DROP TABLE IF EXISTS `VehiculosComprobantes`;
CREATE TABLE `Vehiculos` (
  `Id_Vehiculo` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` BIGINT DEFAULT NULL,
  `FechaAlta` DATE DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `Patente` VARCHAR(20) DEFAULT NULL,
  `NroChasis` VARCHAR(40) DEFAULT NULL,
  `NroMotor` VARCHAR(40) DEFAULT NULL,
  `Modelo` VARCHAR(20) DEFAULT NULL,
  `Id_DespachoMotor` BIGINT DEFAULT NULL,
  `DespachoMotor` VARCHAR(40) DEFAULT NULL,
  `Color` VARCHAR(20) DEFAULT NULL,
  `Observacion` TINYTEXT,
  `Id_Usuario` INT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_Vehiculo`),
  KEY `Inx2` (`Id_Entidad`, `Estado`),
  KEY `Inx3` (`NroChasis`, `NroMotor`, `Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `VehiculosComprobantes` (
  `Id_VehiculoComp` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Vehiculo` BIGINT DEFAULT NULL,
  `Id_Comprobante` BIGINT DEFAULT NULL,
  `TipoComprobante` TINYINT UNSIGNED DEFAULT NULL,
  `Id_CompDetalle` BIGINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT DEFAULT 20,
  PRIMARY KEY (`Id_VehiculoComp`),
  KEY `Inx2` (`Id_Vehiculo`, `Estado`),
  KEY `Inx3` (`Id_CompDetalle`),
  KEY `Inx4` (`TipoComprobante`, `Id_Comprobante`, `Estado`),
  KEY `Inx5` (`Id_Comprobante`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
