-- Repartos (guías de carga) y sus renglones
DROP TABLE IF EXISTS `Repartos`;
DROP TABLE IF EXISTS `RepartosDet`;
DROP TABLE IF EXISTS `RepartosNumeradores`;
CREATE TABLE `Repartos` (
  `Id_Reparto` BIGINT NOT NULL AUTO_INCREMENT,
  `NroReparto` BIGINT DEFAULT NULL,
  `Id_Entidad` BIGINT DEFAULT NULL,
  `Id_Sucursal` TINYINT UNSIGNED DEFAULT NULL,
  `FechaAlta` DATE DEFAULT NULL,
  `Descripcion` VARCHAR(120) DEFAULT NULL,
  `Facturas` BOOLEAN DEFAULT TRUE,
  `Remitos` BOOLEAN DEFAULT FALSE,
  `FechaDesde` DATE DEFAULT NULL,
  `FechaHasta` DATE DEFAULT NULL,
  `TipoAgrupaPor` SMALLINT DEFAULT 1,
  `Id_PtsVtsIN` VARCHAR(120) DEFAULT NULL,
  `Id_Zona` BIGINT DEFAULT NULL,
  `Id_Vendedor` BIGINT DEFAULT NULL,
  `Id_Transporte` BIGINT DEFAULT NULL,
  `Rubros` VARCHAR(40) DEFAULT '0-2047',
  `SeEntregaVuelto` DECIMAL(20,9) DEFAULT NULL,
  `ImprimeTotal` BOOLEAN DEFAULT TRUE,
  `Repartidor` VARCHAR(60) DEFAULT NULL,
  `Comentario` LONGTEXT,
  `IdCompIN` LONGTEXT,
  `Id_Usuario` SMALLINT DEFAULT NULL,
  `LastUpdate` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_Reparto`),
  KEY `Inx2` (`Id_Entidad`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

CREATE TABLE `RepartosDet` (
  `Id_RepartoDet` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Reparto` BIGINT DEFAULT NULL,
  `NroRenglon` INT DEFAULT NULL,
  `Id_PtoVta` SMALLINT DEFAULT NULL,
  `Id_Comp` BIGINT DEFAULT NULL,
  `Fecha` DATE DEFAULT NULL,
  `TipoComprobante` SMALLINT DEFAULT NULL,
  `Id_Empresa` BIGINT DEFAULT NULL,
  `CodigoEmpresa` VARCHAR(10) DEFAULT NULL,
  `NombreEmpresa` VARCHAR(40) DEFAULT NULL,
  `NroCUIT` VARCHAR(20) DEFAULT NULL,
  `DireccionEntrega` VARCHAR(60) DEFAULT NULL,
  `LocalidadEntrega` VARCHAR(20) DEFAULT NULL,
  `CodigoProvincia` TINYINT UNSIGNED DEFAULT NULL,
  `ProvinciaEntrega` VARCHAR(20) DEFAULT NULL,
  `Id_PaisEntrega` SMALLINT DEFAULT 200,
  `Id_Vendedor` BIGINT DEFAULT NULL,
  `Id_Venta` BIGINT DEFAULT NULL,
  `Id_Articulo` BIGINT DEFAULT NULL,
  `CodigoArticulo` VARCHAR(10) DEFAULT NULL,
  `CodigoArticuloExtenso` VARCHAR(20) DEFAULT NULL,
  `DescripcionArticulo` VARCHAR(120) DEFAULT NULL,
  `Cantidad` DECIMAL(20,9) DEFAULT NULL,
  `Piezas` DECIMAL(20,9) DEFAULT NULL,
  `Paquetes` DECIMAL(20,9) DEFAULT NULL,
  `Total` DECIMAL(20,9) DEFAULT NULL,
  `Peso` DECIMAL(20,9) DEFAULT NULL,
  `Comentario` VARCHAR(120) DEFAULT NULL,
  `Imprime` BOOLEAN DEFAULT TRUE,
  `Estado` TINYINT UNSIGNED DEFAULT 20,
  PRIMARY KEY (`Id_RepartoDet`),
  KEY `Inx2` (`Id_Reparto`, `Id_Comp`, `Estado`),
  KEY `Inx3` (`Id_Comp`, `Estado`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;

-- The next run number of each entity, taken under the row's lock at the end of a save.
CREATE TABLE `RepartosNumeradores` (
  `Id_Entidad` BIGINT NOT NULL,
  `ProxNroReparto` BIGINT NOT NULL DEFAULT 1,
  PRIMARY KEY (`Id_Entidad`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
