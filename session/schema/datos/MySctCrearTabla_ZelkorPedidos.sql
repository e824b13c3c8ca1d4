-- Pedidos importados de Zelkor: el número de pedido de Zelkor de cada comprobante que creó la
-- importación, único por entidad, para que un archivo importado dos veces no cree nada dos veces.
DROP TABLE IF EXISTS `ZelkorPedidos`;
CREATE TABLE `ZelkorPedidos` (
  `Id_ZelkorPedido` BIGINT NOT NULL AUTO_INCREMENT,
  `Id_Entidad` BIGINT NOT NULL,
  `NroPedido` BIGINT NOT NULL,
  `Id_Comprobante` BIGINT NOT NULL,
  `FechaAlta` TIMESTAMP NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (`Id_ZelkorPedido`),
  UNIQUE KEY `Inx2` (`Id_Entidad`, `NroPedido`),
  KEY `Inx3` (`Id_Comprobante`)
) ENGINE=InnoDB DEFAULT CHARACTER SET latin1 COLLATE latin1_spanish_ci;
